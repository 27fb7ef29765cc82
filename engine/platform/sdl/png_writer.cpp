/*
 * Encodes 32-bit pixel buffers as PNG data with libpng, on a background thread. The calling side
 * opens the output, copies the pixels into a job and queues it; run() takes jobs one at a time,
 * encodes them with mutex_ released and closes the output. The queue and the flags are shared
 * under mutex_, and one condition variable serves all waiters, so each rechecks its own condition
 * when woken. Worker failures are kept as text until a write() or finish() logs them on its
 * caller's thread.
 */
#include "engine/platform/sdl/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "engine/core/log.h"

namespace eng {

namespace {

// libpng does not allow an error handler to return, so this stores the reason and jumps back to
// the setjmp in encode_png().
void on_png_error(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

}  // namespace

bool encode_png(const uint32_t* argb, int w, int h, int pitch, std::FILE* out, std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  // An error in any libpng call below resumes here with a nonzero value; `error` has been filled
  // by then.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  // 0xAARRGGBB in memory is B, G, R, A on a little-endian machine and A, R, G, B on a big-endian one.
  const uint32_t probe = 1;
  unsigned char first = 0;
  std::memcpy(&first, &probe, 1);
  if (first == 1) png_set_bgr(png);
  else png_set_swap_alpha(png);
  for (int y = 0; y < h; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(reinterpret_cast<const unsigned char*>(argb) +
                                                         static_cast<size_t>(y) * static_cast<size_t>(pitch)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

PngWriter::~PngWriter() {
  // Once this returns the queue is empty and the worker idle, so stop_ only has to wake it.
  finish();
  if (worker_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    worker_.join();
  }
}

bool PngWriter::write(const uint32_t* argb, int w, int h, int pitch, const std::string& file) {
  Job job;
  job.out = std::fopen(file.c_str(), "wb");
  if (!job.out) {
    log_warning("Cannot write " + file + ": " + std::strerror(errno));
    return false;
  }
  job.w = w;
  job.h = h;
  job.file = file;
  job.px.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    std::memcpy(job.px.data() + static_cast<size_t>(y) * static_cast<size_t>(w),
                reinterpret_cast<const unsigned char*>(argb) + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                static_cast<size_t>(w) * 4);
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // The picture being encoded has already left jobs_, so it does not count towards the limit.
    changed_.wait(lock, [&] { return jobs_.size() < kQueued; });
    jobs_.push_back(std::move(job));
    // The thread starts with the first picture; a writer that is never used has none to join.
    if (!worker_.joinable()) worker_ = std::thread(&PngWriter::run, this);
  }
  changed_.notify_all();
  report_failures();
  return true;
}

void PngWriter::finish() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the last job is popped before its file is written, and busy_
    // covers that time.
    changed_.wait(lock, [&] { return jobs_.empty() && !busy_; });
  }
  report_failures();
}

void PngWriter::report_failures() {
  std::vector<std::string> failures;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    failures.swap(failures_);
  }
  for (const std::string& f : failures) log_warning(f);
}

void PngWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    // Tested instead of stop_, so queued jobs are still written after a stop is asked for.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    changed_.notify_all();
    std::string error;
    bool ok = encode_png(job.px.data(), job.w, job.h, job.w * 4, job.out, error);
    // Closing flushes buffered bytes, so a full disk may show only here; an earlier encoding error
    // keeps its own message.
    if (std::fclose(job.out) != 0 && ok) {
      ok = false;
      error = std::strerror(errno);
    }
    lock.lock();
    if (!ok) failures_.push_back("Cannot write " + job.file + ": " + error);
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace eng
