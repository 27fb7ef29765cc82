// Screens drawn in a real window: SDL's accelerated renderer (OpenGL; under Xvfb that is Mesa's
// llvmpipe, the software rasteriser) in a 1280 x 720 window, presented without vsync or pacing so
// the figure is what the frame costs, not the frame rate asked for. Each screen is reached headless
// at 1/60 s a frame (the same frames every run), with the hub's root, an in-memory store and seed 1;
// then BENCH_FRAMES frames (default 180) are stepped, drawn and presented, after BENCH_WARMUP drawn
// frames (default 20) that load pictures and texts. One line per screen:
//   window screen=<name> frames=180 fps=... ms_per_frame=... draw_ms=... draw_calls=... overdraw=...
// fps counts whole frames (update, draw, present); draw_ms is the drawing and presenting alone;
// draw_calls is the painter's renderer calls per frame (mean), overdraw the pixels they cover per
// pixel of the window (mean; what the rasteriser is asked to fill). The screens: the main menu, the comic
// book, tracing with its three forms slid in and self-traced, the reward screen, the game rows listed
// in BENCH_GAMES (default the three whose drawing costs most), and Kit_Common with its blur on and
// off, then what the blur alone adds to drawing a frame (the two draw_ms apart):
//   window blur scene=Kit_Common cost_ms=...
// and the least any blur of that shape costs on this renderer: the same chain of images drawn by
// bare SDL calls, no engine (see chain_floor):
//   window blur-floor images=5 cost_ms=...
// BENCH_SCREENS=menu,comic,... picks screens; BENCH_GAMES=all measures every game row instead.
// Needs a display (bench/run.sh starts Xvfb when none is given).
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_util.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/painter.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "framework/GlobalManager.h"
#include "framework/PermanentPrefsController.h"
#include "framework/RuntimePrefsController.h"
#include "framework/TransitionController.h"
#include "game/game_registry.h"
#include "lessons/tracing/SymbolMainController.h"
#include "lessons/tracing/TracingSymbolController.h"
#include "minigames/kits/effects/BlurController.h"
#include "support/test_app.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
// The game rows that ask the rasteriser to fill most (overdraw, with BENCH_GAMES=all).
constexpr const char* kHeaviestGames = "Island1_Game2_raa,Island2_Game2_lam,Island5_Game2_noon";

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  for (std::string p; std::getline(ss, p, ',');)
    if (!p.empty()) out.push_back(p);
  return out;
}

bool picked(const std::string& screen) {
  const char* only = std::getenv("BENCH_SCREENS");
  if (!only) return true;
  for (const std::string& s : split(only))
    if (s == screen) return true;
  return false;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

eng::TestAppOptions options() {
  eng::TestAppOptions o;
  o.seed = 1;
  o.screen_w = kWidth;
  o.screen_h = kHeight;
  o.types = {register_game_types};
  o.log_level = eng::LogLevel::error;
  return o;
}

// A lesson screen for a letter behind the hub's root, its first visit already seen; `seen` names a
// store key set before the screen loads (a tutorial already watched).
std::unique_ptr<eng::TestApp> lesson(const std::string& scene, ActiveLetter letter, const std::string& seen = {}) {
  auto t = std::make_unique<eng::TestApp>(options());
  if (!t->load("SplashScreen").ok) return nullptr;
  GlobalManager* g = GlobalManager::Instance();
  if (!g) return nullptr;
  g->GetTransitionController()->stop_all_routines();
  GlobalManager::Prefs()->SetActiveLetter(letter);
  if (!seen.empty()) eng::store().set_int(seen, 1);
  if (!t->load(scene).ok) return nullptr;
  g->GetTransitionController()->isLoading = false;
  return t;
}

// An island game scene for a letter, placed by the kit samples' host, with its winning script.
std::unique_ptr<eng::TestApp> game(const std::string& row) {
  const size_t cut = row.rfind('_');
  if (cut == std::string::npos) return nullptr;
  const std::string scene = row.substr(0, cut), letter = row.substr(cut + 1);
  auto t = std::make_unique<eng::TestApp>(options());
  const nlohmann::json host = {
      {"format", 1},
      {"objects",
       {{{"id", 1},
         {"name", "Host"},
         {"components",
          {{{"id", 2},
            {"type", "KitSampleHost"},
            {"fields", {{"slot", scene.substr(scene.size() - 5)}, {"letter", letter}, {"firstVisit", false}}}}}}}}}};
  t->add_scene("Host", host.dump());
  if (!t->load("Host").ok) return nullptr;
  const std::string script = read_file(fs::path(ENG_GAME_SCRIPTS) / (row + ".txt"));
  std::string error;
  if (!script.empty() && !t->app().set_input_script("scene " + scene + "\n" + script, row, error))
    std::fprintf(stderr, "%s: %s\n", row.c_str(), error.c_str());
  if (!t->load(scene).ok) return nullptr;
  return t;
}

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::string name;
  bool open() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    window = SDL_CreateWindow("window bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    if (!window) return false;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) return false;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    name = info.name;
    if (!TTF_WasInit()) TTF_Init();
    return true;
  }
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

void pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

// Steps, draws and presents `frames` frames of the app in the window; one line of figures. Returns
// draw_ms.
double measure(Window& w, eng::TestApp& t, const std::string& screen, const std::function<void()>& before = {}) {
  const int warmup = env_int("BENCH_WARMUP", 20), frames = env_int("BENCH_FRAMES", 180);
  eng::Painter p(w.renderer);
  if (before) before();
  for (int i = 0; i < warmup; ++i) {
    t.step(1);
    p.draw_frame();
    SDL_RenderPresent(w.renderer);
    pump();
  }
  double total = 0, draw = 0, filled = 0;
  long calls = 0;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = Clock::now();
    t.step(1);
    const auto t1 = Clock::now();
    p.draw_frame();
    SDL_RenderPresent(w.renderer);
    pump();
    const auto t2 = Clock::now();
    total += std::chrono::duration<double>(t2 - t0).count();
    draw += std::chrono::duration<double>(t2 - t1).count();
    calls += p.draw_calls();
    filled += p.filled_pixels();
  }
  std::printf("window screen=%s frames=%d fps=%.1f ms_per_frame=%.3f draw_ms=%.3f draw_calls=%ld overdraw=%.2f\n",
              screen.c_str(), frames, frames / total, total * 1000 / frames, draw * 1000 / frames, calls / frames,
              filled / frames / (kWidth * kHeight));
  std::fflush(stdout);
  return draw * 1000 / frames;
}

// What the blur's chain of images costs this renderer with no engine at all: frames that draw a
// picture over the screen four times and present, against the same frames drawn into a
// screen-size image, then through four quarter-size images in turn (the downsample and three
// passes, each drawn from the one before) and back onto the screen. Its difference is the least
// the blur can cost here, whatever draws it; ms per frame, median of BENCH_FLOOR_ROUNDS (5).
double chain_floor(Window& w) {
  SDL_Renderer* r = w.renderer;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return -1;
  for (int i = 0; i < 256 * 256; ++i) static_cast<uint32_t*>(s->pixels)[i] = 0xff000000u | (static_cast<uint32_t>(i) * 2654435761u >> 8);
  SDL_Texture* picture = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  SDL_Texture* full = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  SDL_Texture* quarter[4];
  for (SDL_Texture*& q : quarter) q = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth / 4, kHeight / 4);
  const int frames = env_int("BENCH_FRAMES", 180);
  auto run = [&](bool chain) {
    const auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f) {
      SDL_SetRenderTarget(r, chain ? full : nullptr);
      for (int k = 0; k < 4; ++k) SDL_RenderCopy(r, picture, nullptr, nullptr);
      if (chain) {
        SDL_Texture* from = full;
        for (SDL_Texture* q : quarter) {
          SDL_SetRenderTarget(r, q);
          SDL_RenderCopy(r, from, nullptr, nullptr);
          from = q;
        }
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderCopy(r, from, nullptr, nullptr);
      }
      SDL_RenderPresent(r);
      pump();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
  };
  run(true);  // warm-up: the renderer builds its shaders
  std::vector<double> costs;
  for (int i = 0; i < env_int("BENCH_FLOOR_ROUNDS", 5); ++i) {
    const double plain = run(false);
    costs.push_back(run(true) - plain);
  }
  for (SDL_Texture* q : quarter) SDL_DestroyTexture(q);
  SDL_DestroyTexture(full);
  SDL_DestroyTexture(picture);
  return costs.empty() ? -1 : median(costs);
}

void warm(eng::TestApp& t, double seconds) { t.step(static_cast<int>(seconds * 60)); }

}  // namespace

int main() {
  Window w;
  if (!w.open()) {
    std::printf("window skipped=no-display (%s)\n", SDL_GetError());
    return 0;
  }
  std::printf("window renderer=%s size=%dx%d\n", w.name.c_str(), kWidth, kHeight);
  eng::log().set_min_level(eng::LogLevel::error);
  if (picked("menu"))
    if (auto t = lesson("MainMenu", ActiveLetter::ba)) {
      warm(*t, 3);
      measure(w, *t, "menu");
    }
  if (picked("comic"))
    if (auto t = lesson("ComicBook", ActiveLetter::ba)) {
      warm(*t, 3);
      measure(w, *t, "comic");
    }
  if (picked("tracing")) {
    // Its tutorial seen, so the three forms slide in (from 3.7 s) and stay.
    if (auto t = lesson("Tracing", ActiveLetter::sheen, "TracingTutorialSeenIsland0_Sheen")) {
      warm(*t, 5);
      // Every form's ink revealed, masked by its letter: the most the screen draws.
      if (SymbolMainController* m = t->world().find_first<SymbolMainController>())
        for (auto& f : m->symbolController1)
          if (TracingSymbolController* s = f.get()) s->showSymbol(1, true);
      warm(*t, 1);
      measure(w, *t, "tracing");
    }
  }
  if (picked("reward"))
    if (auto t = lesson("RewardScreen", ActiveLetter::ba)) {
      warm(*t, 3);
      measure(w, *t, "reward");
    }
  if (picked("games")) {
    const char* games = std::getenv("BENCH_GAMES");
    std::vector<std::string> rows = split(games ? games : kHeaviestGames);
    if (games && std::string(games) == "all") {
      rows.clear();
      // Rows' scripts only: a game without a row yet names its script by its prefab.
      for (const auto& e : fs::directory_iterator(ENG_GAME_SCRIPTS))
        if (e.path().extension() == ".txt" && e.path().stem().string().starts_with("Island"))
          rows.push_back(e.path().stem().string());
      std::sort(rows.begin(), rows.end());
    }
    for (const std::string& row : rows)
      if (auto t = game(row)) {
        warm(*t, 4);
        measure(w, *t, "game-" + row);
      }
  }
  if (picked("kit-common")) {
    double draw_ms[2] = {-1, -1};  // blur on, off
    for (const bool blur : {true, false})
      if (auto t = std::make_unique<eng::TestApp>(options()); t->load("Kit_Common").ok) {
        warm(*t, 1);
        for (BlurController* b : t->world().find_all<BlurController>(true)) b->set_enabled(blur);
        draw_ms[blur ? 0 : 1] = measure(w, *t, blur ? "kit-common-blur" : "kit-common");
      }
    if (draw_ms[0] >= 0 && draw_ms[1] >= 0)
      std::printf("window blur scene=Kit_Common cost_ms=%.3f\n", draw_ms[0] - draw_ms[1]);
  }
  if (picked("floor"))
    std::printf("window blur-floor images=5 cost_ms=%.3f (bare SDL: a screen-size image and four quarter-size ones in turn)\n",
                chain_floor(w));
  return 0;
}
