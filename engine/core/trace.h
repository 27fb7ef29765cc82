// The harness trace: JSON Lines, one event per line, each with "f" (frame), "t" (game seconds),
// "rt" (real seconds) and "kind". The kinds and their field names are a stable interface of
// end-to-end tests: scene, log, store, service, device, audio, input, end. Credentials in an
// address ("scheme://user:password@") are masked in every string field (core/url.h).
#pragma once

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class Trace {
 public:
  bool open(const std::string& path);
  void close();
  bool enabled() const { return file_ != nullptr; }
  // Adds f, t, rt and kind before the given fields.
  void emit(const char* kind, const nlohmann::ordered_json& fields);
  ~Trace() { close(); }

 private:
  std::FILE* file_ = nullptr;
};

Trace& trace();

}  // namespace eng
