/*
 * Follows a growing file by byte offset: poll() compares the file's size with the offset, reads
 * just the bytes between and passes on each finished line. A file whose size can't be read yields
 * nothing.
 */
#include "support/trace_tail.h"

#include <filesystem>
#include <fstream>

namespace test {

void TraceTail::poll(const std::function<void(const nlohmann::json&)>& on_event,
                     const std::function<void()>& on_restart) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path_, ec);
  if (ec) return;
  if (size < offset_) {
    offset_ = 0;
    if (on_restart) on_restart();
  }
  if (size == offset_) return;
  std::ifstream in(path_, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset_));
  std::string chunk(size - offset_, '\0');
  in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  chunk.resize(static_cast<size_t>(in.gcount()));
  size_t start = 0;
  for (size_t nl; (nl = chunk.find('\n', start)) != std::string::npos; start = nl + 1) {
    const auto j = nlohmann::json::parse(chunk.begin() + static_cast<std::ptrdiff_t>(start),
                                         chunk.begin() + static_cast<std::ptrdiff_t>(nl), nullptr, false);
    if (j.is_object()) on_event(j);
  }
  // Moves past the last line break only: a chunk of "{}\n{" adds 3, so the lone brace is read
  // again next time.
  offset_ += start;
}

}  // namespace test
