// The Tracing screen for sheen (the letter with the most checkpoints) on the real content, headless:
// its three forms trace themselves at once while BENCH_FRAMES frames (default 600) are timed, after
// BENCH_WARMUP (default 30). Milliseconds per frame of the frame update, without painting; then the
// traced frame painted BENCH_PAINT_FRAMES times (default 60) at 1920 x 1080 on SDL's software
// renderer, with its ink masked by the letters as the game draws it, and with mask interaction off.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "bench_util.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/platform/sdl/painter.h"
#include "engine/render/sprite.h"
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
// Milliseconds per painted frame of the world as it stands.
double paint_ms(eng::Painter& p, SDL_Renderer* r, int frames) {
  p.draw_frame();  // images and text made once, as a running game has them
  SDL_RenderFlush(r);
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    p.draw_frame();
    SDL_RenderFlush(r);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1000 / std::max(1, frames);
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
  GlobalManager::Prefs()->SetActiveLetter(ActiveLetter::sheen);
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
  // Painting the traced frame: every checkpoint's ink revealed, masked by its letter.
  const int paint_frames = env_int("BENCH_PAINT_FRAMES", 60);
  if (!TTF_WasInit()) TTF_Init();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (r) {
    eng::Screen::set_size(1920, 1080);
    double masked = 0, plain = 0;
    int masked_sprites = 0;
    {
      eng::Painter p(r);
      masked = paint_ms(p, r, paint_frames);
      std::vector<eng::SpriteRenderer*> off;
      for (eng::SpriteRenderer* s : app.world().find_all<eng::SpriteRenderer>())
        if (s->mask_interaction != eng::MaskInteraction::None) {
          off.push_back(s);
          s->mask_interaction = eng::MaskInteraction::None;
        }
      masked_sprites = static_cast<int>(off.size());
      plain = paint_ms(p, r, paint_frames);
      for (eng::SpriteRenderer* s : off) s->mask_interaction = eng::MaskInteraction::VisibleInsideMask;
    }
    SDL_DestroyRenderer(r);
    std::printf("tracing sheen paint 1920x1080 masked_sprites=%d masked ms_per_frame=%.3f unmasked ms_per_frame=%.3f "
                "ratio=%.2f\n",
                masked_sprites, masked, plain, plain > 0 ? masked / plain : 0.0);
  } else {
    std::printf("tracing sheen paint: no software renderer (%s)\n", SDL_GetError());
  }
  if (surface) SDL_FreeSurface(surface);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
