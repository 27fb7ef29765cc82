// Every scene of the build list headless on the real content: each scene is loaded at once in a
// fresh app (in-memory store), run BENCH_WARMUP frames (default 60), then timed over BENCH_FRAMES
// frames (default 600): milliseconds per frame without start-up and loading. A scene that loads
// another one meanwhile is timed with what it loads.
//   BENCH_SCENES=A,B (default every scene of the build list)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/game_registry.h"

namespace fs = std::filesystem;

namespace {

eng::AppConfig config(const fs::path& dir, int64_t frames) {
  eng::AppConfig cfg;
  cfg.headless = true;
  cfg.max_frames = frames;
  cfg.data_dir = (dir / "data").string();
  cfg.store = ":memory:";
  cfg.log_level = eng::LogLevel::error;
  return cfg;
}

std::vector<std::string> scene_names(const fs::path& dir) {
  std::vector<std::string> out;
  if (const char* only = std::getenv("BENCH_SCENES")) {
    std::stringstream ss(only);
    for (std::string s; std::getline(ss, s, ',');)
      if (!s.empty()) out.push_back(s);
    return out;
  }
  eng::App app(config(dir, 1));
  app.add_type_registration(register_game_types);
  if (app.start() != 0) return out;
  for (const auto& e : app.world().build_list()) out.push_back(e.name);
  return out;
}

}  // namespace

int main() {
  const int warmup = env_int("BENCH_WARMUP", 60);
  const int frames = env_int("BENCH_FRAMES", 600);
  const fs::path dir = fs::temp_directory_path() / ("scene-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  double worst = 0;
  std::string worst_name;
  int status = 0;
  for (const std::string& name : scene_names(dir)) {
    eng::App app(config(dir, warmup + frames + 1));
    app.add_type_registration(register_game_types);
    if (app.start() != 0 || !app.world().load_scene_now(name).ok) {
      std::printf("scene %s: could not be loaded\n", name.c_str());
      status = 1;
      continue;
    }
    eng::log().clear_sinks();
    for (int i = 0; i < warmup && app.frame(); ++i) {
    }
    int ran = 0;
    const auto t0 = std::chrono::steady_clock::now();
    while (ran < frames && app.frame()) ++ran;
    const double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double ms = ran > 0 ? el * 1000 / ran : 0;
    std::printf("scene %s headless frames=%d ms_per_frame=%.4f (now in %s)\n", name.c_str(), ran, ms,
                app.world().active_scene_name().c_str());
    if (ms > worst) {
      worst = ms;
      worst_name = name;
    }
  }
  std::printf("scenes headless worst ms_per_frame=%.4f (%s)\n", worst, worst_name.c_str());
  std::error_code ec;
  fs::remove_all(dir, ec);
  return status;
}
