// The Arabic shaper: logical UTF-8 text in, display-order UTF-8 out, for a left-to-right glyph
// renderer. Every Arabic text shown in a UI element passes through it once.
//
// Steps:
// 1. diacritics off: the harakat U+064B..U+065F and U+0670 are removed first;
// 2. ICU u_shapeArabic with letters shaped into their contextual presentation forms (logical
//    order in, lam-alef ligatures shrink the text), and with arabic_digits the European digits
//    become Arabic-Indic ones (U+0660..U+0669);
// 3. ICU bidi with a right-to-left paragraph, mirroring and combining marks kept after their
//    base, writes the visual order.
//
// With diacritics on, ICU turns the harakat into their presentation forms (U+FE70..U+FE7F), which
// bidi then orders like letters: in visual order a mark stands just left of its letter.
//
// Rules and our choice:
// - A text without right-to-left letters keeps its order ("abc!" stays "abc!"); its digits are
//   still converted when asked.
// - Invalid UTF-8 is read with U+FFFD in place of the bad bytes.
// - If ICU reports an error the text is returned unchanged and the error is logged once.
// - Input must be logical base letters: shaping already shaped output is the caller's fault.
// Typical options: fixed labels (diacritics on, digits on); typed text (diacritics off, digits on).
// Thread-safe (no shared state).
#pragma once

#include <string>
#include <string_view>

namespace eng {

std::string shape_arabic(std::string_view text_utf8, bool diacritics, bool arabic_digits);

// The digits a parent may type on an Arabic or a full-width keyboard, as ASCII: Arabic-Indic
// (U+0660..U+0669), extended Arabic-Indic (U+06F0..U+06F9) and full-width digits (U+FF10..U+FF19),
// and the full-width plus sign (U+FF0B). Everything else, invalid UTF-8 included, is kept as it is.
std::string ascii_digits(std::string_view text_utf8);

}  // namespace eng
