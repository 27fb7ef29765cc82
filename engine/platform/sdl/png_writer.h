// Screenshots written as PNG files off the frame path.
//
// - write() opens the file (created or truncated) at once, so a path that cannot be written fails
//   there, logged as "Cannot write FILE: reason"; the pixels are copied and a worker thread encodes
//   and writes them, in the order given. At most `kQueued` pictures wait: a further write() waits
//   for room, so memory stays bounded however fast pictures are asked for.
// - Lossless 8-bit RGBA (alpha kept), rows top-down. Our choice: deflate level 1 with the Sub filter
//   on every row, a fifth of the default level's time for files about a third larger.
// - finish() returns once every file given so far is complete and closed, and logs a write that
//   failed on the worker ("Cannot write FILE: reason"). The destructor finishes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

// Encodes `argb` (w x h, 0xAARRGGBB, rows top-down, `pitch` bytes apart) as a PNG into `out`; false
// with the reason in `error`.
bool encode_png(const uint32_t* argb, int w, int h, int pitch, std::FILE* out, std::string& error);

class PngWriter {
 public:
  static constexpr size_t kQueued = 3;
  PngWriter() = default;
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  bool write(const uint32_t* argb, int w, int h, int pitch, const std::string& file);
  void finish();

 private:
  struct Job {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    std::string file;
    std::FILE* out = nullptr;
  };
  void run();
  void report_failures();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::vector<std::string> failures_;
  bool busy_ = false;  // the worker holds a job
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace eng
