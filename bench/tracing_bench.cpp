// The Tracing screen for sheen (the letter with the most checkpoints) on the real content, headless:
// its three forms trace themselves at once while BENCH_FRAMES frames (default 600) are timed, after
// BENCH_WARMUP (default 30). Milliseconds per frame of the frame update, without painting.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "framework/GlobalManager.h"
#include "framework/RuntimePrefsController.h"
#include "framework/TransitionController.h"
#include "game/game_registry.h"
#include "lessons/tracing/SymbolMainController.h"
#include "lessons/tracing/TracingSymbolController.h"
#include "lessons/tracing/TracingSymbolPartController.h"

namespace fs = std::filesystem;

namespace {
int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}
}  // namespace

int main() {
  const int warmup = env_int("BENCH_WARMUP", 30);
  const int frames = env_int("BENCH_FRAMES", 600);
  const fs::path dir = fs::temp_directory_path() / ("tracing-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  eng::AppConfig cfg;
  cfg.headless = true;
  cfg.max_frames = warmup + frames + 10;
  cfg.data_dir = (dir / "data").string();
  cfg.store = ":memory:";
  cfg.log_level = eng::LogLevel::error;
  eng::App app(cfg);
  app.add_type_registration(register_game_types);
  if (app.start() != 0 || !app.world().load_scene_now("SplashScreen").ok) return 1;
  eng::log().clear_sinks();
  GlobalManager* g = GlobalManager::Instance();
  if (!g) return 1;
  g->GetTransitionController()->stop_all_routines();
  GlobalManager::Prefs()->activeLetter = ActiveLetter::sheen;
  eng::store().set_int("TracingTutorialSeenIsland0_Sheen", 1);
  if (!app.world().load_scene_now("Tracing").ok) return 1;
  g->GetTransitionController()->isLoading = false;
  for (int i = 0; i < warmup && app.frame(); ++i) {
  }
  SymbolMainController* m = app.world().find_first<SymbolMainController>();
  int checkpoints = 0;
  if (m)
    for (auto& f : m->symbolController1)
      if (TracingSymbolController* s = f.get()) {
        s->showSymbol(1, true);
        for (auto* p : s->object()->get_components_in_children<TracingSymbolPartController>()) checkpoints += p->checkpointCount();
      }
  int ran = 0;
  const auto t0 = std::chrono::steady_clock::now();
  while (ran < frames && app.frame()) ++ran;
  const double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("tracing sheen checkpoints=%d frames=%d update ms_per_frame=%.4f\n", checkpoints, ran,
              ran > 0 ? el * 1000 / ran : 0.0);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
