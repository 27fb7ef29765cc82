/*
 * Parses JSON text without throwing, and when the text is malformed parses it a second time just
 * to learn where and why, so the cost of locating an error falls on bad input alone.
 */
#include "engine/data/json_util.h"

namespace eng {

bool parse_json_text(const std::string& text, const std::string& where, nlohmann::json& out, std::string& error) {
  out = nlohmann::json::parse(text, nullptr, false);
  if (!out.is_discarded()) return true;
  // Find where it failed: parse again with a callback-free SAX that reports the position.
  struct Sax : nlohmann::json_sax<nlohmann::json> {
    size_t pos = 0;
    std::string msg;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
      pos = position;
      msg = ex.what();
      return false;
    }
  } sax;
  nlohmann::json::sax_parse(text, &sax);
  size_t line = 1, col = 1;
  // sax.pos counts the characters read up to and including the one in fault, so the loop stops one
  // short of it. For an opening brace, a newline, two spaces and an x, pos is 5: four characters
  // are passed, the newline resets the column, and the result is 2:3.
  for (size_t i = 0; i + 1 < sax.pos && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  // nlohmann's message starts with "[json.exception.parse_error.101] parse error at line ..."; keep the tail.
  std::string m = sax.msg;
  // If the message has no "parse error" in it, both searches fail and it is kept whole.
  const size_t colon = m.find(": ", m.find("parse error"));
  if (colon != std::string::npos) m = m.substr(colon + 2);
  error = where + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + m;
  // Replaces the discarded marker left by the first parse with a plain null value.
  out = nlohmann::json();
  return false;
}

}  // namespace eng
