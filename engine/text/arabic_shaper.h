// The Arabic shaper: what every Arabic text shown in a UI element passes through once. Logical
// UTF-8 in, logical UTF-8 out: the renderer joins the letters, places the marks on them and lays
// out the runs of each line (HarfBuzz through SDL_ttf, with the runs of engine/text/bidi_runs.h),
// so this step applies the shaper's two options and leaves the order alone:
// 1. diacritics off: the harakat U+064B..U+065F and U+0670 are removed (on: kept, as combining
//    marks after their letter, for the renderer to place);
// 2. arabic_digits: European digits become Arabic-Indic ones (U+0660..U+0669), by ICU's
//    u_shapeArabic with digit shaping alone.
//
// Rules and our choice:
// - Shaping shaped text gives the same text: a line built from shaped parts may be shaped again.
// - Invalid UTF-8 is read with U+FFFD in place of the bad bytes.
// - If ICU reports an error the text is returned unchanged and the error is logged once.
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
