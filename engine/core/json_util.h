// JSON parsing that never throws: a malformed text gives "file:line:column: message".
// Our choice: a text nested deeper than kMaxJsonDepth arrays and objects is refused before it is
// parsed (content needs about ten levels; copying or printing a deeper document could exhaust the
// stack). A message never quotes more than a short piece of the text.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace eng {

constexpr int kMaxJsonDepth = 64;

bool parse_json_text(const std::string& text, const std::string& where, nlohmann::json& out, std::string& error);

// Text from a document made safe for a message: bytes that are not UTF-8 (and control bytes)
// written as \xNN, cut to at most `max_bytes` with "..." at a character boundary.
std::string safe_text(const std::string& s, size_t max_bytes = 120);
// The same in double quotes.
std::string quote_text(const std::string& s, size_t max_bytes = 120);

}  // namespace eng
