// JSON parsing that never throws: a malformed text gives "file:line:column: message".
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace eng {

bool parse_json_text(const std::string& text, const std::string& where, nlohmann::json& out, std::string& error);

}  // namespace eng
