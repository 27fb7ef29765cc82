// Shared pieces of the services tests: a temporary directory, a log capture, and a frame driver
// that runs the store and services module through every phase of a frame.
#pragma once

#include "support/log_capture.h"
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/module.h"
#include "engine/core/frame_info.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/services/services_module.h"

namespace test {

struct TempDir {
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "services-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (std::filesystem::path(path) / name).string(); }
  std::string path;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}


// Installs a Services set for the test and drives frames through the module's phases.
struct Frames {
  explicit Frames(const eng::ServicesSetup& setup = {}) : svc(setup) { eng::set_services(&svc); }
  ~Frames() { eng::set_services(nullptr); }

  // One frame: every phase in order; `update` runs in the Update phase. `phase` tells a callback
  // which phase it runs in.
  void frame(const std::function<void()>& update = {}) {
    ++eng::frame_info().frame;
    for (int p = static_cast<int>(eng::Phase::Input); p <= static_cast<int>(eng::Phase::Present); ++p) {
      phase = static_cast<eng::Phase>(p);
      if (phase == eng::Phase::Update && update) update();
      module.phase(phase);
    }
  }
  int64_t frame_number() const { return eng::frame_info().frame; }

  eng::Services svc;
  eng::StoreServicesModule module;
  eng::Phase phase = eng::Phase::Input;
};

}  // namespace test
