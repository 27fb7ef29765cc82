// Every game row of the slot table (tests/support/minigame_harness.h finds them and their winning
// scripts) on its island scene with the hub's root and that letter: repeat visit, seed 1, then
// BENCH_FRAMES frames (default 1800) of the winning script from the scene's load. One line per game:
//   game scene=<scene> letter=<letter> frames=1800 ms_per_frame=... ratio_to_stress=... peak_objects=...
// ms_per_frame times the frames alone (the object count after each frame is outside the timing);
// ratio_to_stress divides by BENCH_STRESS_MS, the stress scene's figure of the same run (bench/run.sh
// passes it; "n/a" without it). BENCH_GAMES=Scene_letter,... picks rows.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "bench_util.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

bool picked(const SlotRow& r) {
  const char* only = std::getenv("BENCH_GAMES");
  if (!only) return true;
  std::stringstream ss(only);
  for (std::string s; std::getline(ss, s, ',');)
    if (s == r.scene + "_" + r.letter) return true;
  return false;
}

int object_count(const eng::World& w) {
  int n = 0;
  w.visit_all(true, [&](const eng::Object&) {
    ++n;
    return true;
  });
  return n;
}

}  // namespace

int main() {
  const int frames = env_int("BENCH_FRAMES", 1800);
  const char* stress = std::getenv("BENCH_STRESS_MS");
  const double stress_ms = stress ? std::atof(stress) : 0.0;
  int played = 0;
  for (const SlotRow& r : game_rows()) {
    if (!picked(r)) continue;
    if (!std::filesystem::exists(script_path(r.scene, r.letter))) {
      std::printf("game scene=%s letter=%s skipped=no-winning-script\n", r.scene.c_str(), r.letter.c_str());
      continue;
    }
    Minigame m({.scene = r.scene, .letter = r.letter, .seed = 1, .script = winning_script(r.scene, r.letter)});
    eng::log().set_min_level(eng::LogLevel::error);
    int peak = object_count(m.world());
    double seconds = 0;
    for (int i = 0; i < frames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      m.step(1);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      peak = std::max(peak, object_count(m.world()));
    }
    const double ms = seconds * 1000.0 / frames;
    char ratio[32] = "n/a";
    if (stress_ms > 0) std::snprintf(ratio, sizeof ratio, "%.3f", ms / stress_ms);
    std::printf("game scene=%s letter=%s frames=%d ms_per_frame=%.4f ratio_to_stress=%s peak_objects=%d\n",
                r.scene.c_str(), r.letter.c_str(), frames, ms, ratio, peak);
    std::fflush(stdout);
    ++played;
  }
  return played > 0 ? 0 : 1;
}
