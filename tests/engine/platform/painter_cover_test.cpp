// What the painter leaves out under an opaque picture over the whole screen: everything drawn
// before it, the camera's background included, wherever the cover stands in the draw order; a cover
// that lets anything through hides nothing. Counted by the painter's draws and the pixels they fill.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/sdl/painter.h"
#include "support/test_app.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

constexpr int kW = 192, kH = 108;

std::string sprite(int id, const char* name, int order, float alpha, float scale) {
  return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "transform": {"s": [)" + std::to_string(scale) +
         ", " + std::to_string(scale) + R"(, 1]}, "components": [{"id": )" + std::to_string(id + 1) +
         R"(, "type": "SpriteRenderer", "fields": {"sprite": {"asset": "Sprites/White"}, "sorting_order": )" +
         std::to_string(order) + R"(, "color": [1, 1, 1, )" + std::to_string(alpha) + "]}}]}";
}

}  // namespace

TEST(PainterCover, AnOpaqueFullCoverLeavesOutWhatIsUnderItAndTheBackground) {
  const fs::path dir = fs::temp_directory_path() / ("painter-cover-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Sprites");
  std::ofstream(dir / "project.json") << R"({"data_dir_name": "engine-painter-test", "tags": ["Untagged", "MainCamera"]})";
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(pic, nullptr);
  SDL_FillRect(pic, nullptr, 0xFFFFFFFFu);
  ASSERT_EQ(IMG_SavePNG(pic, (dir / "Sprites" / "white.png").c_str()), 0);
  SDL_FreeSurface(pic);
  struct Case {
    const char* what;
    float cover_alpha;
    bool small_first;  // a small sprite drawn before the cover
    int draws;         // the painter's draws in the frame
    double screens;    // the pixels they fill, in screens
  };
  // The cover is 40 x 40 units at scale 1 (the view is 17.8 x 10); the small one 4 x 4 units.
  const double small = 43.2 * 43.2 / (kW * kH);
  const Case cases[] = {
      {"a cover alone: neither the background nor anything else", 1, false, 1, 1},
      {"a cover over a small sprite: the sprite is left out too", 1, true, 1, 1},
      {"a cover at half alpha: the background and the sprite under it are drawn", 0.5f, true, 3, 2 + small},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp t({.screen_w = kW, .screen_h = kH, .content_dir = dir.string()});
    t.add_resource("Sprites/White", "sprite", R"({"image": "white.png", "rect": [0, 0, 4, 4], "ppu": 0.1})");
    std::string objects = R"({"id": 1, "name": "Cam", "tag": "MainCamera", "transform": {"p": [0, 0, -10]},
      "components": [{"id": 2, "type": "Camera", "fields": {"orthographic_size": 5, "background": [0, 0, 1, 1]}}]},)" +
                          sprite(3, "Cover", 1, c.cover_alpha, 1);
    if (c.small_first) objects += "," + sprite(5, "Small", 0, 1, 0.1f);
    t.add_scene("S", R"({"format": 1, "objects": [)" + objects + "]}");
    ASSERT_TRUE(t.load("S").ok);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ASSERT_NE(r, nullptr);
    {
      Painter p(r, surface);
      p.draw_frame();
      EXPECT_EQ(p.draw_calls(), c.draws);
      EXPECT_NEAR(p.filled_pixels() / (kW * kH), c.screens, 0.01);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
  }
  fs::remove_all(dir);
}
