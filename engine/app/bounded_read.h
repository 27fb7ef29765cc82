// The app's own small files (the settings file, an input script) read whole, with bounds: only a
// regular file (a device, a pipe or a directory is refused without reading, so /dev/zero or a FIFO
// cannot hang or grow the process), at most `max_bytes`, each line at most `max_line` bytes (0: no
// line limit). A refusal is a message naming the file (and the line for a long one).
#pragma once

#include <cstddef>
#include <string>

namespace eng {

struct ReadLimits {
  size_t max_bytes;
  size_t max_line = 0;
};

bool read_bounded_file(const std::string& path, ReadLimits limits, std::string& out, std::string& error);

}  // namespace eng
