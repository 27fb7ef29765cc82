/*
 * Converts numbers and flags to text, fills numbered placeholders and parses numbers strictly. The
 * functions keep no state, so they can be called in any order. The parsers rest on
 * std::from_chars, which ignores the locale, and they compare its end pointer with the end of the
 * input, so trailing characters make them fail. Failure, including a value out of range, comes
 * back as nullopt.
 */
#include "engine/core/text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace eng {

std::string to_text(int v) { return std::to_string(v); }
std::string to_text(int64_t v) { return std::to_string(v); }
std::string to_text(unsigned v) { return std::to_string(v); }

std::string to_text(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Catches negative zero too, which to_chars would print as "-0".
  if (v == 0.0f) return "0";
  char buf[64];
  // The shortest form of a float is far below 64 characters, so res.ec needs no check.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string to_text(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0.0) return "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string to_text(bool v) { return v ? "True" : "False"; }

std::string format_list(std::string_view p, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(p.size() + 16);
  for (size_t i = 0; i < p.size(); ++i) {
    // When no valid placeholder follows, just this brace is copied and scanning resumes at the
    // next character, so with "x" as argument 0, "{{0}" gives "{x".
    if (p[i] == '{') {
      size_t j = i + 1;
      size_t idx = 0;
      bool digits = false;
      // isdigit is undefined for negative values, hence the cast to unsigned char.
      while (j < p.size() && std::isdigit(static_cast<unsigned char>(p[j]))) {
        idx = idx * 10 + static_cast<size_t>(p[j] - '0');
        ++j;
        digits = true;
      }
      if (digits && j < p.size() && p[j] == '}' && idx < args.size()) {
        out += args[idx];
        // Jumps to the closing brace; the inserted text is not scanned for placeholders again.
        i = j;
        continue;
      }
    }
    out += p[i];
  }
  return out;
}

std::optional<int64_t> parse_int64(std::string_view s) {
  if (s.empty()) return std::nullopt;
  size_t start = 0;
  // from_chars accepts "-" but not "+", so the plus is skipped by hand.
  if (s[0] == '+') start = 1;
  if (start == s.size()) return std::nullopt;
  int64_t v = 0;
  auto first = s.data() + start;
  auto last = s.data() + s.size();
  auto res = std::from_chars(first, last, v);
  if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
  // Without this test "+-5" would parse as -5, since the plus was skipped above.
  if (start == 1 && s.size() > 1 && s[1] == '-') return std::nullopt;
  return v;
}

std::optional<int64_t> parse_plus_digits(std::string_view s) {
  size_t start = (!s.empty() && s[0] == '+') ? 1 : 0;
  if (start == s.size()) return std::nullopt;
  // Rules out "-", which parse_int64 would accept; that call then handles overflow.
  for (size_t i = start; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
  return parse_int64(s.substr(start));
}

std::optional<float> parse_float(std::string_view s) {
  if (s.empty()) return std::nullopt;
  if (s[0] == '+') s.remove_prefix(1);
  float v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool ends_with(std::string_view s, std::string_view x) {
  // The size test comes first because the subtraction would wrap for a shorter s.
  return s.size() >= x.size() && s.substr(s.size() - x.size()) == x;
}

std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t b = 0;
  // Runs one step past the end to emit the last piece: "a,,b" gives "a", "" and "b", and an empty
  // input gives one empty piece.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      out.emplace_back(s.substr(b, i - b));
      b = i + 1;
    }
  }
  return out;
}

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace eng
