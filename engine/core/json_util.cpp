/*
 * Parses JSON after a linear scan has refused texts that nest too deeply. The first parse only
 * tells success from failure; on failure a second, event-based parse finds the position and
 * message. Quoted text goes through safe_text(), which checks UTF-8 one character at a time and
 * escapes what does not pass.
 */
#include "engine/core/json_util.h"

namespace eng {

namespace {

// Line and column count from 1, and columns count bytes: offset 3 in "ab\nc" gives 2:1.
std::string line_column(const std::string& text, size_t pos) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < pos && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return std::to_string(line) + ":" + std::to_string(col);
}

// The offset of the first bracket that goes deeper than the limit, or npos.
size_t too_deep_at(const std::string& text) {
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Skips the escaped character, so an escaped quote does not end the string. Brackets inside
      // strings do not count towards the depth.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 64, the 64th open bracket passes and the 65th returns its offset.
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

}  // namespace

bool parse_json_text(const std::string& text, const std::string& where, nlohmann::json& out, std::string& error) {
  if (const size_t deep = too_deep_at(text); deep != std::string::npos) {
    error = where + ":" + line_column(text, deep) + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
            " levels; refused";
    out = nlohmann::json();
    return false;
  }
  out = nlohmann::json::parse(text, nullptr, false);
  if (!out.is_discarded()) return true;
  // Find where it failed: parse again with a callback-free SAX that reports the position.
  struct Sax : nlohmann::json_sax<nlohmann::json> {
    size_t pos = 0;
    std::string msg;
    // Returning true keeps the parser going until it reaches the error; the values themselves are
    // dropped.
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
  // nlohmann's message starts with "[json.exception.parse_error.101] parse error at line ..."; keep the tail.
  std::string m = sax.msg;
  // The search starts at "parse error" and cuts after the next colon and space, which removes the
  // library's own position. If either is absent, the message stays whole.
  const size_t colon = m.find(": ", m.find("parse error"));
  if (colon != std::string::npos) m = m.substr(colon + 2);
  // The message quotes the last token read, which may be as long as the text.
  error = where + ":" + line_column(text, sax.pos > 0 ? sax.pos - 1 : 0) + ": " + safe_text(m, 160);
  // Replaces the discarded value, so a caller gets null after a failure.
  out = nlohmann::json();
  return false;
}

// Returns the byte length of the valid UTF-8 character at i, or 0 if the bytes there do not form
// one.
static size_t utf8_length(const std::string& s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t n = 0;
  uint32_t min = 0;
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) { n = 2; min = 0x80; }
  else if ((b & 0xF0) == 0xE0) { n = 3; min = 0x800; }
  else if ((b & 0xF8) == 0xF0) { n = 4; min = 0x10000; }
  else return 0;
  if (i + n > s.size()) return 0;
  // Keeps the payload bits of the lead byte: for n = 2 the mask is 0x1F, for n = 3 it is 0x0F.
  uint32_t cp = b & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Refuses overlong forms, surrogates and values past the Unicode range: 0xC0 0x80 decodes to 0,
  // below the two-byte minimum of 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

std::string safe_text(const std::string& s, size_t max_bytes) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const size_t n = utf8_length(s, i);
    const auto b = static_cast<unsigned char>(s[i]);
    std::string piece;
    // Only one byte is escaped at a time, so a valid character right after a broken one is still
    // kept.
    if (n == 0 || (n == 1 && (b < 0x20 || b == 0x7F))) {
      static const char* hex = "0123456789abcdef";
      piece = std::string("\\x") + hex[b >> 4] + hex[b & 15];
      i += 1;
    } else {
      piece = s.substr(i, n);
      i += n;
    }
    // Checking before the append means neither a character nor an escape is split. The dots come
    // on top of max_bytes.
    if (out.size() + piece.size() > max_bytes) return out + "...";
    out += piece;
  }
  return out;
}

std::string quote_text(const std::string& s, size_t max_bytes) { return "\"" + safe_text(s, max_bytes) + "\""; }

}  // namespace eng
