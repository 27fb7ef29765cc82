// The letter walk on the real content, headless: the menu, one letter's six screens and home, as
// the harness test of the letter path walks it (tests/fixtures/letter_walk.txt). Run alternately
// with the store on disk (a fresh file in a temporary directory) and in memory; the figure is game
// seconds per wall second of the frames (start-up and shut-down are left out), the median of the
// runs, and their ratio.
//   BENCH_WALK_RUNS (default 7)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_util.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "engine/time/time.h"
#include "game/game_registry.h"

namespace fs = std::filesystem;

namespace {

// Written when the walk completed its letter: a run that did not get there is not measured.
constexpr const char* kDoneKey = "PrefsHashingKey_7_15_ProgressTrackerKey_LetterCompletedKey_0_1";

struct Run {
  double game_seconds = 0, wall_seconds = 0;
  bool completed = false;
};

Run walk(const fs::path& dir, const std::string& store) {
  eng::AppConfig cfg;
  cfg.headless = true;
  cfg.max_seconds = 600;  // a guard only: the walk ends with its own quit
  cfg.input_file = ENG_LETTER_WALK;
  cfg.data_dir = (dir / "data").string();
  cfg.store = store;
  cfg.log_level = eng::LogLevel::warning;
  eng::App app(cfg);
  app.add_type_registration(register_game_types);
  Run r;
  if (app.start() != 0) return r;
  // The walk logs at error level by design ("Checking..."); the console would only add noise.
  eng::log().clear_sinks();
  eng::World& w = app.world();
  if (w.build_list().empty() || !w.load_scene_now(w.build_list()[0].name).ok) return r;
  const auto t0 = std::chrono::steady_clock::now();
  while (app.frame()) {
  }
  r.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.game_seconds = eng::Time::now_d();
  r.completed = eng::store().has(kDoneKey);
  app.shutdown();
  return r;
}

}  // namespace

int main() {
  const int runs = std::max(1, env_int("BENCH_WALK_RUNS", 7));
  std::string tmpl = (fs::temp_directory_path() / "letter-walk-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::fprintf(stderr, "letter walk: no temporary directory\n");
    return 1;
  }
  const fs::path dir = tmpl;
  std::vector<double> disk, memory;
  double game = 0;
  bool ok = true;
  for (int i = 0; i < runs && ok; ++i) {
    // A fresh file each time: every run writes the same keys anew.
    const fs::path file = dir / ("store-" + std::to_string(i) + ".sqlite3");
    const Run d = walk(dir, file.string());
    const Run m = walk(dir, eng::KeyValueStore::kMemory);
    ok = d.completed && m.completed;
    disk.push_back(d.game_seconds / d.wall_seconds);
    memory.push_back(m.game_seconds / m.wall_seconds);
    game = m.game_seconds;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (!ok) {
    std::fprintf(stderr, "letter walk: the walk did not complete its letter\n");
    return 1;
  }
  const double d = median(disk), m = median(memory);
  std::printf("letter_walk store=disk runs=%d game_seconds=%.2f game_s_per_wall_s=%.1f\n", runs, game, d);
  std::printf("letter_walk store=memory runs=%d game_seconds=%.2f game_s_per_wall_s=%.1f\n", runs, game, m);
  std::printf("ratio letter_walk memory/disk=%.3f (goal <= 1.2)\n", m / d);
  return 0;
}
