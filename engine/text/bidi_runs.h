// One line of logical text as the runs a renderer draws from left to right, each shaped in one
// direction and one script (ICU's bidi and script data; the window shapes each run with HarfBuzz).
//
// Rules:
// - The line's direction comes from its first strong character (ICU's bidi with UBIDI_DEFAULT_LTR):
//   a line whose first letter is Arabic reads right to left; a line without letters reads left to
//   right ("+966..." keeps its plus sign on the left).
// - Runs are ICU's visual runs: maximal stretches of one embedding level, in screen order from left
//   to right, each a byte range of the logical line. A right-to-left run is shaped right to left
//   (its first logical character stands rightmost); numbers inside Arabic are left-to-right runs
//   of their own, so "ما هو ناتج ٣+٤؟" shows, from the right: the phrase, 3, +, 4, then the mark.
// - A run's script is the ISO 15924 code (ICU's short name) of its first character of a script of
//   its own ("Arab", "Latn", ...); "Zyyy" when it has none (digits, punctuation, spaces). Arabic
//   letters join and take their marks only when shaped in "Arab".
// Our choice: a line that is not valid UTF-8, or one that ICU cannot lay out (logged once), is one
// left-to-right "Zyyy" run over all of it. Thread-safe (no shared state).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct TextRun {
  size_t begin = 0, end = 0;  // bytes of the logical line
  bool rtl = false;
  std::string script = "Zyyy";
};

// The runs of one line (no line breaks in it), left to right on the screen; none for an empty line.
std::vector<TextRun> visual_runs(std::string_view line_utf8);

}  // namespace eng
