// Headless screenshots at 1920 x 1080 of a few screens of the real content (in-memory store, seed
// 1): BENCH_SHOTS screenshots (default 10) one frame apart, after BENCH_WARMUP frames (default 120).
// One line per screen:
//   screenshot screen=<scene> size=1920x1080 shots=10 first_ms=... frame_ms=... written_ms=...
// first_ms is the run's first screenshot (it loads the pictures and texts); then, as medians over
// the others, frame_ms is what a screenshot adds to its frame (drawing and handing the pixels over)
// and written_ms the wall time from the call until its file is written (the encoding runs beside
// the frames that follow).
// BENCH_SCENES=A,B picks the scenes (default MainMenu, Tracing, RewardScreen, Kit_Common).
#include <unistd.h>

#include <algorithm>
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
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/scene/world.h"
#include "game/game_registry.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

int main() {
  const int warmup = env_int("BENCH_WARMUP", 120), shots = env_int("BENCH_SHOTS", 10);
  std::vector<std::string> scenes;
  std::stringstream ss(std::getenv("BENCH_SCENES") ? std::getenv("BENCH_SCENES") : "MainMenu,Tracing,RewardScreen,Kit_Common");
  for (std::string s; std::getline(ss, s, ',');)
    if (!s.empty()) scenes.push_back(s);
  const fs::path dir = fs::temp_directory_path() / ("screenshot-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  eng::install_sdl_backend(false);
  int status = 0;
  for (const std::string& scene : scenes) {
    eng::AppConfig cfg;
    cfg.headless = true;
    cfg.max_frames = warmup + shots + 10;
    cfg.data_dir = (dir / "data").string();
    cfg.store = ":memory:";
    cfg.log_level = eng::LogLevel::error;
    eng::App app(cfg);
    app.add_type_registration(register_game_types);
    if (app.start() != 0 || !app.world().load_scene_now(scene).ok) {
      std::printf("screenshot screen=%s: could not be loaded\n", scene.c_str());
      status = 1;
      continue;
    }
    eng::log().clear_sinks();
    for (int i = 0; i < warmup && app.frame(); ++i) {
    }
    auto* headless = dynamic_cast<eng::HeadlessPlatform*>(&app.platform());
    if (!headless) return 1;
    double first = 0;
    std::vector<double> frame, written;
    for (int i = 0; i <= shots; ++i) {
      const auto t0 = Clock::now();
      app.platform().screenshot((dir / (scene + "-" + std::to_string(i) + ".png")).string());
      const double f = ms_since(t0);
      headless->finish_screenshots();
      if (i == 0) first = ms_since(t0);
      else frame.push_back(f), written.push_back(ms_since(t0));
      app.frame();
    }
    std::printf("screenshot screen=%s size=%dx%d shots=%d first_ms=%.2f frame_ms=%.2f written_ms=%.2f\n", scene.c_str(),
                cfg.screen_w, cfg.screen_h, shots, first, median(frame), median(written));
    std::fflush(stdout);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return status;
}
