// Captures the log for the lifetime of a test scope.
#pragma once

#include <memory>

#include "engine/core/log.h"

struct LogCapture {
  LogCapture() {
    eng::log().add_sink(sink);
    eng::log().reset_once();
  }
  ~LogCapture() { eng::log().remove_sink(sink); }
  std::shared_ptr<eng::CaptureSink> sink = std::make_shared<eng::CaptureSink>();
};
