// Every game row of the slot table, played by its winning script at 4:3 and 21:9 (1080 px high),
// has its scenery reach both sides of the screen all through its play, wherever its camera moves
// or zooms. The frames are painted as the window paints them, every camera's background in a
// colour no picture has; a column band at either side that shows it is a flat band the child sees.
// 16:9 lies between the two. The play is sampled every kStep seconds until the game ends.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <memory>
#include <tuple>
#include <utility>

#include "engine/platform/sdl/painter.h"
#include "engine/render/camera.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

constexpr double kStep = 1.0;
constexpr double kMaxPlay = 120;
constexpr int kScreenH = 1080;
constexpr int kBand = 4;                // columns at each side
constexpr double kMaxBare = 0.002;      // of a band's pixels: a row or two where pictures meet edge to edge
const eng::Color kBare{1, 0, 1, 1};

struct Aspect {
  const char* name;
  int w;
};
inline void PrintTo(const Aspect& a, std::ostream* os) { *os << a.name; }
constexpr Aspect kAspects[] = {{"4x3", 1440}, {"21x9", 2520}};

using Param = std::tuple<SlotRow, Aspect>;
class SceneryToTheEdges : public ::testing::TestWithParam<Param> {};

std::string test_name(const ::testing::TestParamInfo<Param>& i) {
  return row_name(std::get<0>(i.param)) + "_" + std::get<1>(i.param).name;
}

// A software renderer on a surface of the screen's size, with one painter for the whole play so that
// its pictures load once.
class Frame {
 public:
  Frame(int w, int h) {
    if (!TTF_WasInit()) TTF_Init();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (renderer_) painter_ = std::make_unique<eng::Painter>(renderer_, surface_);
  }
  ~Frame() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return painter_ != nullptr; }
  void paint() {
    for (eng::Camera* c : eng::Camera::all_in_draw_order()) c->set_background(kBare);
    painter_->draw_frame();
    SDL_RenderFlush(renderer_);
  }
  // The bare pixels (showing the background) of columns x0 .. x0 + n - 1: their share, and the
  // lowest and highest screen row (top-down) they are on.
  struct Bare {
    double share = 0;
    int top = -1, bottom = -1;
  };
  Bare bare(int x0, int n) const {
    Bare b;
    int count = 0;
    for (int y = 0; y < surface_->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(surface_->pixels) + y * surface_->pitch);
      for (int x = x0; x < x0 + n; ++x) {
        const uint32_t p = row[x];
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, bl = p & 255;
        if (r < 250 || g > 5 || bl < 250) continue;
        ++count;
        if (b.top < 0) b.top = y;
        b.bottom = y;
      }
    }
    b.share = static_cast<double>(count) / (n * surface_->h);
    return b;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<eng::Painter> painter_;
};

}  // namespace

TEST_P(SceneryToTheEdges, NoFlatBandAtEitherSide) {
  const auto& [r, aspect] = GetParam();
  if (!std::filesystem::exists(script_path(r.scene, r.letter))) GTEST_SKIP() << "no winning script yet";
  Minigame m({.scene = r.scene,
              .letter = r.letter,
              .screen_w = aspect.w,
              .screen_h = kScreenH,
              .script = winning_script(r.scene, r.letter)});
  Frame frame(aspect.w, kScreenH);
  ASSERT_TRUE(frame.ok()) << SDL_GetError();
  int faults = 0;
  for (double t = 0; t < kMaxPlay && faults < 4; t += kStep) {
    if (m.run_until("ShowEndScreen", kStep)) break;
    frame.paint();
    for (const auto& [side, x0] : {std::pair{"left", 0}, std::pair{"right", aspect.w - kBand}}) {
      const Frame::Bare b = frame.bare(x0, kBand);
      if (b.share <= kMaxBare) continue;
      ADD_FAILURE() << t + kStep << " s: a flat band at the " << side << " side over " << 100 * b.share
                    << "% of its height (rows " << b.top << " to " << b.bottom << " from the top)";
      ++faults;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SlotTable, SceneryToTheEdges,
                         ::testing::Combine(::testing::ValuesIn(game_rows()), ::testing::ValuesIn(kAspects)),
                         test_name);
