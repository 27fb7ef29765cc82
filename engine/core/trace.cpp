/*
 * Writes trace events as JSON lines, stamped from the shared frame_info() that holds the current
 * frame and times. An event passes through emit, which merges its fields, masks them and flushes
 * the line. Before open succeeds, after close or after a failed write, emit does nothing.
 */
#include "engine/core/trace.h"

#include <cerrno>
#include <cstring>

#include "engine/core/frame_info.h"
#include "engine/core/log.h"
#include "engine/core/url.h"

namespace eng {

FrameInfo& frame_info() {
  static FrameInfo f;
  return f;
}

bool Trace::open(const std::string& path) {
  close();
  failed_ = false;
  path_ = path;
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void Trace::close() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

namespace {

// Credentials in an address never reach the file, whichever field carries it.
void mask_credentials(nlohmann::ordered_json& j) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s.find("://") != std::string::npos) j = mask_url_credentials(s);
  } else if (j.is_structured()) {
    // Recurses through arrays and objects; object keys are left as they are.
    for (auto& v : j) mask_credentials(v);
  }
}

}  // namespace

void Trace::emit(const char* kind, const nlohmann::ordered_json& fields) {
  if (!enabled()) return;
  nlohmann::ordered_json line;
  const FrameInfo& fi = frame_info();
  line["f"] = fi.frame;
  line["t"] = fi.game_time;
  line["rt"] = fi.real_time;
  line["kind"] = kind;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    // A field named like one of the four above replaces its value but keeps its position.
    line[it.key()] = it.value();
    mask_credentials(line[it.key()]);
  }
  // Invalid UTF-8 is replaced, where the default handler would throw.
  const std::string s = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (std::fputs(s.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF || std::fflush(file_) != 0) {
    // Saved at once, since building the message could change errno.
    const int e = errno;
    failed_ = true;  // first, so that the log line below is not traced
    log_error("Trace file " + path_ + " not written: " + std::strerror(e) + "; the trace stops here");
  }
}

Trace& trace() {
  static Trace t;
  return t;
}

}  // namespace eng
