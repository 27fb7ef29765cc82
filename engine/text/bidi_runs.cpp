/*
 * Turns one logical line into screen-ordered runs by converting it to UTF-16, letting ICU's bidi
 * split it, and mapping each run back to byte offsets. The offset table built during conversion is
 * what links ICU's unit positions to the caller's bytes. Script detection then looks at each run
 * separately. Both failure paths fall back to a single run over the whole line.
 */
#include "engine/text/bidi_runs.h"

#include <unicode/ubidi.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <memory>

#include "engine/core/log.h"

namespace eng {

namespace {

std::vector<TextRun> one_run(std::string_view line) {
  if (line.empty()) return {};
  return {TextRun{0, line.size(), false, "Zyyy"}};
}

// The script of the first character of a script of its own in u16[from, to).
std::string script_of(const std::u16string& u16, int32_t from, int32_t to) {
  for (int32_t i = from; i < to;) {
    UChar32 c;
    U16_NEXT(u16.data(), i, to, c);
    UErrorCode err = U_ZERO_ERROR;
    const UScriptCode s = uscript_getScript(c, &err);
    // Spaces, punctuation and combining marks carry no script of their own, so the scan passes
    // over them: "(abc" yields "Latn" from the a.
    if (U_FAILURE(err) || s == USCRIPT_COMMON || s == USCRIPT_INHERITED || s == USCRIPT_UNKNOWN) continue;
    if (const char* name = uscript_getShortName(s)) return name;
  }
  return "Zyyy";
}

}  // namespace

std::vector<TextRun> visual_runs(std::string_view line) {
  if (line.empty()) return {};
  // UTF-16 for ICU, with the byte offset of every UTF-16 unit (and of the end).
  std::u16string u16;
  std::vector<size_t> byte_of;
  u16.reserve(line.size());
  byte_of.reserve(line.size() + 1);
  const auto* s = reinterpret_cast<const uint8_t*>(line.data());
  const auto n = static_cast<int32_t>(line.size());
  for (int32_t i = 0; i < n;) {
    const auto at = static_cast<size_t>(i);
    UChar32 c;
    U8_NEXT(s, i, n, c);
    // U8_NEXT gives a negative value for an ill-formed sequence.
    if (c < 0) return one_run(line);
    UChar units[2];
    int32_t k = 0;
    U16_APPEND_UNSAFE(units, k, c);
    for (int32_t j = 0; j < k; ++j) {
      u16.push_back(static_cast<char16_t>(units[j]));
      // Both halves of a surrogate pair get the byte where their character starts.
      byte_of.push_back(at);
    }
  }
  // A run ending at the end of the line looks up one past the last unit. For "aب" the table is 0,
  // 1, 3.
  byte_of.push_back(line.size());

  std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_open(), &ubidi_close);
  UErrorCode err = U_ZERO_ERROR;
  // ICU keeps a pointer to this text, so u16 must stay alive and unchanged until the runs are
  // read.
  ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(u16.data()), static_cast<int32_t>(u16.size()),
                UBIDI_DEFAULT_LTR, nullptr, &err);
  const int32_t count = U_SUCCESS(err) ? ubidi_countRuns(bidi.get(), &err) : 0;
  if (U_FAILURE(err)) {
    log().write_once("bidi-runs", LogLevel::error, std::string("Text runs: ICU's bidi failed: ") + u_errorName(err));
    return one_run(line);
  }
  std::vector<TextRun> runs;
  runs.reserve(static_cast<size_t>(count));
  for (int32_t r = 0; r < count; ++r) {
    int32_t start = 0, length = 0;
    const UBiDiDirection d = ubidi_getVisualRun(bidi.get(), r, &start, &length);
    if (length <= 0) continue;
    runs.push_back({byte_of[static_cast<size_t>(start)], byte_of[static_cast<size_t>(start + length)],
                    d == UBIDI_RTL, script_of(u16, start, start + length)});
  }
  return runs;
}

}  // namespace eng
