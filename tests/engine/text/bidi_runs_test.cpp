// The runs a line is drawn in, left to right: ICU's bidi and script data on logical lines.
#include "engine/text/bidi_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "text|R|Arab" per run, left to right.
std::vector<std::string> runs(const std::string& line) {
  std::vector<std::string> out;
  for (const eng::TextRun& r : eng::visual_runs(line))
    out.push_back(line.substr(r.begin, r.end - r.begin) + (r.rtl ? "|R|" : "|L|") + r.script);
  return out;
}

}  // namespace

TEST(BidiRuns, LinesInScreenOrder) {
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> runs;
  } cases[] = {
      {"an Arabic line is one right-to-left run", "تقدّم الطفل", {"تقدّم الطفل|R|Arab"}},
      // From the right: the phrase, 3, +, 4, then the question mark at the left end.
      {"the gate's line: the numbers are runs of their own between the phrase and the mark",
       " ما هو ناتج ٣+٤؟", {"؟|R|Zyyy", "٤|L|Arab", "+|R|Zyyy", "٣|L|Arab", " ما هو ناتج |R|Arab"}},
      {"a two-digit number reads left to right inside Arabic", "ناتج ١٢", {"١٢|L|Arab", "ناتج |R|Arab"}},
      {"no letter: left to right, the plus sign on the left", "+966512345678", {"+966512345678|L|Zyyy"}},
      {"Latin first: left to right, the Arabic word a run of its own", "Hi مرحبا!", {"Hi |L|Latn", "مرحبا|R|Arab", "!|L|Zyyy"}},
      {"Arabic first with a Latin word", "مرحبا Hi", {"Hi|L|Latn", "مرحبا |R|Arab"}},
      {"invalid UTF-8: one left-to-right run as it is", "a\xffz", {"a\xffz|L|Zyyy"}},
      {"empty: no run", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(runs(c.line), c.runs) << c.what;
}
