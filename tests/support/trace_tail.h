// Reads a harness trace file as it grows: each call parses only the lines written since the last
// one, so a test that looks at the trace after every frame stays linear in its length. A line
// still being written (no line break yet) waits for the next call; a file that shrank (reopened)
// is read again from its start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace test {

class TraceTail {
 public:
  explicit TraceTail(std::string path = {}) : path_(std::move(path)) {}
  void reset(std::string path) {
    path_ = std::move(path);
    offset_ = 0;
  }
  // Hands every complete line added since the last call to `on_event`, parsed (lines that are not
  // JSON objects are skipped); `on_restart` runs first when the file was truncated.
  void poll(const std::function<void(const nlohmann::json&)>& on_event, const std::function<void()>& on_restart);

 private:
  std::string path_;
  std::uintmax_t offset_ = 0;
};

}  // namespace test
