// Text conversions as the game's log lines print them, a "{0}"/"{1}" formatter and strict number parsing.
// - integers in decimal, negatives with "-";
// - floats in the shortest decimal that reads back the same float ("0.45", "1", "2.5");
// - booleans as "True" and "False".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

std::string to_text(int v);
std::string to_text(int64_t v);
std::string to_text(unsigned v);
std::string to_text(float v);
std::string to_text(double v);
std::string to_text(bool v);
inline std::string to_text(const std::string& s) { return s; }
inline std::string to_text(std::string_view s) { return std::string(s); }
inline std::string to_text(const char* s) { return s ? std::string(s) : std::string(); }

// Replaces "{0}", "{1}", ... with the arguments' texts; unknown indexes stay as written.
std::string format_list(std::string_view pattern, const std::vector<std::string>& args);
template <class... A>
std::string format(std::string_view pattern, const A&... args) {
  return format_list(pattern, std::vector<std::string>{to_text(args)...});
}

// Whole-string 64-bit integer parse with an optional leading sign. No spaces, no fraction, no exponent.
std::optional<int64_t> parse_int64(std::string_view s);
// Only an optional leading "+" and then at least one digit; the value must fit in 64 bits.
std::optional<int64_t> parse_plus_digits(std::string_view s);
// A float in the invariant format ("1.5", "-2", "3e2"); whole string only.
std::optional<float> parse_float(std::string_view s);

bool starts_with(std::string_view s, std::string_view prefix);
bool ends_with(std::string_view s, std::string_view suffix);
std::vector<std::string> split(std::string_view s, char sep);
std::string trim(std::string_view s);

}  // namespace eng
