// The one configuration record of a run, filled from the command line (or by TestApp).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace eng {

struct ScreenshotRequest {
  double time = 0.0;
  std::string file;
};

struct AppConfig {
  bool headless = true;
  int64_t max_frames = -1;       // --frames N (-1: no limit)
  double max_seconds = -1.0;     // --seconds S, game time (-1: no limit)
  double dt = 1.0 / 60.0;        // --dt S, headless frame time
  uint64_t seed = 1;             // --seed N
  std::string first_scene;       // --scene NAME|INDEX (empty: build index 0)
  int screen_w = 1920, screen_h = 1080;  // --screen WxH
  bool screen_given = false;
  std::string input_file;        // --input FILE
  std::string trace_file;        // --trace FILE
  std::string data_dir;          // --data-dir DIR (empty: the user's XDG data directory)
  std::string store;             // --store PATH|:memory: (empty: <data_dir>/<store file from project>)
  std::string services = "local";  // --services local|record
  int bg_load_frames = 1;        // --bg-load-frames N
  LogLevel log_level = LogLevel::info;
  std::string log_file;          // --log-file PATH
  std::string dump_file;         // --dump FILE
  std::vector<ScreenshotRequest> screenshots;  // --screenshot T:FILE
  std::string device_id;         // --device-id ID (headless default: a fixed id)
  std::map<std::string, std::string> settings;  // --set KEY=VALUE
  std::string content_dir;       // --content DIR (default: the build's content directory)
  bool dump_types = false;       // --dump-types: print the type registry as JSON and exit
  bool check_content = false;    // --check-content: print every content problem, exit 1 if any
  bool probes = false;           // --probes: the diagnostic components are registered too
};

}  // namespace eng
