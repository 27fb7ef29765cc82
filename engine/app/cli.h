// The harness command line. Exit codes: 0 normal end, 2 bad arguments (usage printed),
// 3 content could not be loaded.
#pragma once

#include <string>

#include "engine/core/config.h"

namespace eng {

enum class CliResult { Run, Help, Error };

CliResult parse_command_line(int argc, char** argv, AppConfig& cfg, std::string& error);
std::string usage_text(const char* program);
// At most a short piece of a text someone gave (an argument, a script token), for messages.
std::string short_piece(const std::string& text);

}  // namespace eng
