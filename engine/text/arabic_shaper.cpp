/*
 * Runs text through two independent filters: one decodes UTF-8 to UTF-16, drops marks, turns
 * digits Arabic through ICU and encodes back; the other maps foreign digits to ASCII directly on
 * the bytes. In the first, mark removal comes before digit shaping, and each ICU step measures its
 * output before filling a buffer of exactly that size. A failure at any step returns the caller's
 * input as it came, not the half-processed text. Nothing is shared between calls except the log.
 */
#include "engine/text/arabic_shaper.h"

#include <unicode/ushape.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace eng {

namespace {

constexpr UChar32 kReplacement = 0xFFFD;

// These code points all lie below the surrogate range, so testing single UTF-16 units can never
// split a surrogate pair.
bool is_haraka(UChar c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; }

// Decoding and encoding both pass "utf8" and so share one log key, while digit shaping has its
// own.
void report(const char* step, UErrorCode err) {
  log().write_once(std::string("arabic-shaper-") + step, LogLevel::error,
                   std::string("Arabic shaping failed at ") + step + ": " + u_errorName(err));
}

// ICU's preflight-then-fill pattern for a function that writes UTF-16 into a buffer.
template <class Fn>
bool fill(std::u16string& out, Fn&& fn, const char* step) {
  // The measuring call has no room to write, so ICU reports a buffer overflow although it has
  // delivered the needed length; that code is expected here and must not count as failure. The
  // second call fills the buffer exactly, which leaves no room for a terminator; ICU gives only a
  // warning for that, and U_FAILURE ignores it.
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = fn(nullptr, 0, &err);
  if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) {
    report(step, err);
    return false;
  }
  out.assign(static_cast<size_t>(n), u'\0');
  if (n == 0) return true;
  err = U_ZERO_ERROR;
  fn(reinterpret_cast<UChar*>(out.data()), n, &err);
  if (U_FAILURE(err)) {
    report(step, err);
    return false;
  }
  return true;
}

}  // namespace

std::string shape_arabic(std::string_view text, bool diacritics, bool arabic_digits) {
  if (text.empty()) return {};
  const std::string original(text);
  const auto src8 = text.data();
  const auto len8 = static_cast<int32_t>(text.size());

  std::u16string u16;
  {
    int32_t n16 = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8WithSub(nullptr, 0, &n16, src8, len8, kReplacement, nullptr, &err);
    if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) {
      report("utf8", err);
      return original;
    }
    u16.assign(static_cast<size_t>(n16), u'\0');
    err = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(u16.data()), n16, nullptr, src8, len8, kReplacement, nullptr, &err);
    if (U_FAILURE(err)) {
      report("utf8", err);
      return original;
    }
  }

  if (!diacritics) std::erase_if(u16, [](char16_t c) { return is_haraka(static_cast<UChar>(c)); });

  std::u16string shaped = u16;
  // ICU writes into shaped while reading u16, so the two must stay separate strings. With digits
  // off, shaped is simply the copy made above.
  if (arabic_digits && !u16.empty() &&
      !fill(shaped, [&](UChar* d, int32_t cap, UErrorCode* e) {
        return u_shapeArabic(reinterpret_cast<const UChar*>(u16.data()), static_cast<int32_t>(u16.size()), d, cap,
                             U_SHAPE_DIGITS_EN2AN | U_SHAPE_DIGIT_TYPE_AN, e);
      }, "digits"))
    return original;

  std::string out;
  int32_t n8 = 0;
  UErrorCode err = U_ZERO_ERROR;
  u_strToUTF8(nullptr, 0, &n8, reinterpret_cast<const UChar*>(shaped.data()), static_cast<int32_t>(shaped.size()),
              &err);
  if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) {
    report("utf8", err);
    return original;
  }
  // Text made only of removed marks ends here as an empty string.
  if (n8 == 0) return {};
  out.assign(static_cast<size_t>(n8), '\0');
  err = U_ZERO_ERROR;
  u_strToUTF8(out.data(), n8, nullptr, reinterpret_cast<const UChar*>(shaped.data()),
              static_cast<int32_t>(shaped.size()), &err);
  if (U_FAILURE(err)) {
    report("utf8", err);
    return original;
  }
  return out;
}

std::string ascii_digits(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const auto follows = [&](size_t k) { return i + k < text.size() && (b(k) & 0xC0u) == 0x80u; };
    // cp stays 0 and n stays 1 for ASCII, four-byte sequences and malformed bytes, so those are
    // copied one byte at a time. For example, D9 A3 gives (0x19 << 6) | 0x23 = 0x0663, which
    // becomes '3'.
    uint32_t cp = 0;
    size_t n = 1;
    if (b(0) >= 0xC0 && b(0) < 0xE0 && follows(1)) {
      cp = ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
      n = 2;
    } else if (b(0) >= 0xE0 && b(0) < 0xF0 && follows(1) && follows(2)) {
      cp = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
      n = 3;
    }
    if (cp >= 0x0660 && cp <= 0x0669) out += static_cast<char>('0' + (cp - 0x0660));
    else if (cp >= 0x06F0 && cp <= 0x06F9) out += static_cast<char>('0' + (cp - 0x06F0));
    else if (cp >= 0xFF10 && cp <= 0xFF19) out += static_cast<char>('0' + (cp - 0xFF10));
    else if (cp == 0xFF0B) out += '+';
    else out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace eng
