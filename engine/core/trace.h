// The harness trace: JSON Lines, one event per line, each with "f" (frame), "t" (game seconds),
// "rt" (real seconds) and "kind". The kinds and their field names are a stable interface of
// end-to-end tests: scene, log, store, service, device, audio, input, end. Credentials in an
// address ("scheme://user:password@") are masked in every string field (core/url.h).
// A write that fails (a full disk) is logged once, naming the file and the reason, and ends the
// trace: nothing more is written to it, and failed() tells the app the trace is not whole.
#pragma once

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class Trace {
 public:
  bool open(const std::string& path);
  void close();
  bool enabled() const { return file_ != nullptr && !failed_; }
  // Since open: a write failed, and the trace stopped there.
  bool failed() const { return failed_; }
  // Adds f, t, rt and kind before the given fields.
  void emit(const char* kind, const nlohmann::ordered_json& fields);
  ~Trace() { close(); }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
};

Trace& trace();

}  // namespace eng
