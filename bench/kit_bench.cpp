// Every kit sample of the build list (each scene whose name starts with "Kit_", found by itself)
// loaded with the hub its KitHost creates, seed 1, its scripted taps (tests/fixtures/kits/<scene>.input
// when there is one), then BENCH_FRAMES frames (default 600) of 1/60 s, timed. One line per sample:
//   kit scene=<scene> frames=600 ms_per_frame=... ratio_to_stress=...
// ratio_to_stress divides by BENCH_STRESS_MS, the stress scene's figure of the same run (bench/run.sh
// passes it; "n/a" without it). BENCH_KITS=Kit_A,... picks samples.
// Kit_Common is also drawn: BENCH_DRAW_FRAMES frames (default 120) rendered headless through the
// painter on SDL's software renderer at 1920 x 1080, with its blur on and off in BENCH_DRAW_ROUNDS
// alternating rounds (default 6), each frame's update and draw timed:
//   kit-draw scene=Kit_Common frames=120 blur=on|off ms_per_frame=... update_ms=... draw_ms=...
// and what the blur alone adds to drawing a frame (the median of the rounds' draw_ms apart):
//   kit-draw blur scene=Kit_Common cost_ms=... rounds=6
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/data/project.h"
#include "engine/platform/sdl/painter.h"
#include "engine/scene/world.h"
#include "game/game_registry.h"
#include "minigames/kits/effects/BlurController.h"
#include "support/test_app.h"

namespace {

using Clock = std::chrono::steady_clock;

bool picked(const std::string& scene) {
  const char* only = std::getenv("BENCH_KITS");
  if (!only) return true;
  std::stringstream ss(only);
  for (std::string s; std::getline(ss, s, ',');)
    if (s == scene) return true;
  return false;
}

std::string script_of(const std::string& scene) {
  std::ifstream in(std::filesystem::path(ENG_KIT_SCRIPTS) / (scene + ".input"));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Sample {
  eng::TestApp t;
  explicit Sample(const std::string& scene)
      : t({.seed = 1, .types = {register_game_types}, .log_level = eng::LogLevel::error}) {
    const std::string script = script_of(scene);
    std::string error;
    if (!script.empty() && !t.app().set_input_script(script, scene + ".input", error))
      std::fprintf(stderr, "%s.input: %s\n", scene.c_str(), error.c_str());
    if (!t.load(scene).ok) std::fprintf(stderr, "%s: does not load\n", scene.c_str());
  }
};

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Kit_Common drawn every frame, as a window would, on its own software renderer at 1920 x 1080.
struct DrawnCommon {
  Sample s{"Kit_Common"};
  SDL_Surface* surface = nullptr;
  SDL_Renderer* r = nullptr;
  std::unique_ptr<eng::Painter> painter;
  void blur(bool on) {
    for (BlurController* b : s.t.world().find_all<BlurController>(true)) b->set_enabled(on);
  }
  DrawnCommon() {
    s.t.step(1);
    if (TTF_WasInit() == 0) TTF_Init();
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (r) painter = std::make_unique<eng::Painter>(r, surface);
  }
  ~DrawnCommon() {
    painter.reset();
    if (r) SDL_DestroyRenderer(r);
    if (surface) SDL_FreeSurface(surface);
  }
  // Draws n frames; returns their mean draw_ms and adds their update and draw to the totals.
  double run(int n, double& update, double& draw) {
    double d = 0;
    for (int i = 0; i < n; ++i) {
      const auto t0 = Clock::now();
      s.t.step(1);
      const auto t1 = Clock::now();
      painter->draw_frame();
      SDL_RenderFlush(r);
      update += std::chrono::duration<double>(t1 - t0).count();
      d += seconds_since(t1);
    }
    draw += d;
    return d * 1000 / n;
  }
};

// One scene drawn with its blur on and off in alternating rounds of BENCH_DRAW_FRAMES / BENCH_DRAW_ROUNDS
// frames each, so that a load that drifts falls on both alike; the cost is the median of the rounds'
// differences.
void draw_common(int frames, int rounds) {
  DrawnCommon d;
  if (!d.painter) {
    std::printf("kit-draw scene=Kit_Common skipped=no-software-renderer\n");
    return;
  }
  rounds = std::max(1, rounds);
  const int per_round = std::max(1, frames / rounds);
  double update[2] = {0, 0}, draw[2] = {0, 0};  // blur on, off
  for (const bool on : {true, false}) {  // warm-up: pictures, texts and buffers
    d.blur(on);
    double u = 0, w = 0;
    d.run(10, u, w);
  }
  std::vector<double> costs;
  for (int i = 0; i < rounds; ++i) {
    d.blur(true);
    const double with = d.run(per_round, update[0], draw[0]);
    d.blur(false);
    costs.push_back(with - d.run(per_round, update[1], draw[1]));
  }
  const int n = per_round * rounds;
  for (const int k : {0, 1})
    std::printf("kit-draw scene=Kit_Common frames=%d blur=%s ms_per_frame=%.4f update_ms=%.4f draw_ms=%.4f\n", n,
                k == 0 ? "on" : "off", (update[k] + draw[k]) * 1000 / n, update[k] * 1000 / n, draw[k] * 1000 / n);
  std::printf("kit-draw blur scene=Kit_Common cost_ms=%.4f rounds=%d\n", median(costs), rounds);
}

}  // namespace

int main() {
  const int frames = env_int("BENCH_FRAMES", 600);
  const char* stress = std::getenv("BENCH_STRESS_MS");
  const double stress_ms = stress ? std::atof(stress) : 0.0;
  std::vector<std::string> kits;
  {
    eng::TestApp probe({.types = {register_game_types}, .log_level = eng::LogLevel::error});
    for (const auto& [name, file] : eng::project_settings().scenes)
      if (name.rfind("Kit_", 0) == 0 && picked(name)) kits.push_back(name);
  }
  for (const std::string& name : kits) {
    Sample s(name);
    const auto t0 = Clock::now();
    s.t.step(frames);
    const double ms = seconds_since(t0) * 1000.0 / frames;
    char ratio[32] = "n/a";
    if (stress_ms > 0) std::snprintf(ratio, sizeof ratio, "%.3f", ms / stress_ms);
    std::printf("kit scene=%s frames=%d ms_per_frame=%.4f ratio_to_stress=%s\n", name.c_str(), frames, ms, ratio);
    std::fflush(stdout);
  }
  if (picked("Kit_Common") && !kits.empty()) {
    draw_common(env_int("BENCH_DRAW_FRAMES", 120), env_int("BENCH_DRAW_ROUNDS", 6));
  }
  return kits.empty() ? 1 : 0;
}
