/*
 * Pins what eng::shape_arabic and eng::ascii_digits return for UTF-8 text. shape_arabic neither
 * joins nor reorders letters: it drops diacritics and converts digits as its two flags ask and
 * leaves the rest to the renderer. ascii_digits goes the other way and turns Arabic and full-width
 * digits into ASCII.
 */
#include "engine/text/arabic_shaper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// UTF-8 of a sequence of code points, so expectations read as code points.
std::string cp(std::initializer_list<char32_t> cps) {
  // Encodes one to three bytes, so callers must stay below U+10000. For U+0661, 0xC0 | 0x19 gives
  // D9 and 0x80 | 0x21 gives A1.
  std::string out;
  for (char32_t c : cps) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

TEST(ArabicShaper, AppliesItsOptionsAndKeepsTheLogicalOrderForTheRenderer) {
  struct Case {
    const char* what;
    std::string in;
    bool diacritics, digits;
    std::string out;
  } cases[] = {
      {"letters stay the logical base letters: the renderer joins them", "بيت", true, true, "بيت"},
      {"lam-alef stays two letters", "لا", true, true, "لا"},
      {"digits on: Arabic-Indic, in logical order", "12", true, true, cp({0x0661, 0x0662})},
      {"digits off: kept", "12", true, false, "12"},
      {"diacritics off: fatha removed", "بَ", false, true, "ب"},
      {"superscript alef removed too", cp({0x0647, 0x0670}), false, true, cp({0x0647})},
      {"diacritics on: the shadda stays a combining mark after its letter", "تقدّم", true, true,
       cp({0x062A, 0x0642, 0x062F, 0x0651, 0x0645})},
      {"latin unchanged", "abc", true, true, "abc"},
      {"no Arabic letter: digits still converted", "abc 1!", true, true, cp({'a', 'b', 'c', ' ', 0x0661, '!'})},
      {"a number inside Arabic keeps its place", "بيت 12", true, true, "بيت " + cp({0x0661, 0x0662})},
      {"brackets are not mirrored here (the renderer does it)", "(ب)", true, true, "(ب)"},
      {"empty", "", true, true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::shape_arabic(c.in, c.diacritics, c.digits), c.out) << c.what;
}

TEST(ArabicShaper, ShapingShapedTextChangesNothing) {
  for (const char* t : {" ما هو ناتج ٣+٤؟", "تقدّم 12", "abc", "\xff"})
    for (bool diacritics : {true, false}) {
      // Feeds the first result back in, so text shaped twice must not change again: "\xff" becomes
      // U+FFFD in the first pass and stays that in the second.
      const std::string once = eng::shape_arabic(t, diacritics, true);
      EXPECT_EQ(eng::shape_arabic(once, diacritics, true), once) << t;
    }
}

TEST(ArabicShaper, InvalidUtf8IsReadAsReplacementCharacters) {
  // One bad byte becomes one U+FFFD, EF BF BD in UTF-8. The escape ends before z, which is no hex
  // digit.
  EXPECT_EQ(eng::shape_arabic("a\xffz", true, true), "a\xEF\xBF\xBDz");
}

TEST(ArabicShaper, AsciiDigitsFromArabicAndFullWidthKeyboards) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {cp({0x0660, 0x0661, 0x0669}), "019"},                 // Arabic-Indic
      {cp({0x06F0, 0x06F5, 0x06F9}), "059"},                 // extended Arabic-Indic
      {cp({0xFF0B, 0xFF10, 0xFF19}), "+09"},                 // full-width plus and digits
      {"+96" + cp({0x0665}) + "a", "+965a"},                 // mixed: only the digits change
      {cp({0x0628, 0x0663}), cp({0x0628}) + "3"},            // a letter stays
      {"\xD9 ", "\xD9 "},                                    // a broken sequence stays as it is
      {"\xD9", "\xD9"},
      {"", ""},
  };
  // Unlike shape_arabic, ascii_digits passes broken bytes through: a lone D9 comes back as D9, not
  // as U+FFFD.
  for (const Case& c : cases) EXPECT_EQ(eng::ascii_digits(c.in), c.out) << c.in;
}
