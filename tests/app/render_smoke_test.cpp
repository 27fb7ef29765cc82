// The executable renders the test scene headless to a PNG: a real picture, with the Arabic title's
// pixels inside the title's rectangle. A window run without a display says to use --headless.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/text/arabic_shaper.h"
#include "support/command.h"

namespace fs = std::filesystem;

namespace {

support::CommandResult run_exe(const std::string& args) {
  return support::run_command(std::string(ENG_GAME_EXE) + " --content " + ENG_TEST_CONTENT_DIR +
                              " --store :memory: " + args + " 2>&1");
}

fs::path scratch() {
  fs::path d = fs::temp_directory_path() / ("render-smoke-" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

}  // namespace

TEST(RenderSmoke, HeadlessScreenshotShowsTheSceneAndTheArabicTitle) {
  // The title in the scene is the engine shaper's output for the logical text.
  std::ifstream f(std::string(ENG_TEST_CONTENT_DIR) + "/scenes/RenderTest.json");
  std::stringstream ss;
  ss << f.rdbuf();
  const auto scene = nlohmann::json::parse(ss.str());
  std::string title;
  for (const auto& o : scene["objects"])
    if (o.value("name", "") == "Title") title = o["components"][0]["fields"]["text"].get<std::string>();
  EXPECT_EQ(title, eng::shape_arabic("مرحبا بالأطفال", true, true));

  const fs::path png = scratch() / "scene.png";
  const auto r = run_exe("--headless --scene RenderTest --screen 1920x1080 --frames 40 --screenshot 0.5:" + png.string() +
                        " --data-dir " + (scratch() / "data").string());
  ASSERT_EQ(r.code, 0) << r.out;
  SDL_Surface* raw = IMG_Load(png.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError() << "\n" << r.out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  ASSERT_EQ(s->w, 1920);
  ASSERT_EQ(s->h, 1080);
  // The title: overlay canvas at scale 1, centred at (0, 300), 900 x 160; rows counted from the top.
  const int x0 = 510, x1 = 1410, y0 = 1080 - (540 + 300 + 80), y1 = y0 + 160;
  std::set<uint32_t> colours;
  int title_inside = 0, title_outside = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
      if (colours.size() < 1000) colours.insert(p);
      const int r8 = (p >> 16) & 255, g8 = (p >> 8) & 255, b8 = p & 255;
      // The title's colour (1, 0, 0.8) is used nowhere else in the scene.
      if (r8 >= 250 && g8 <= 5 && std::abs(b8 - 204) <= 3) {
        if (x >= x0 && x < x1 && y >= y0 && y < y1) ++title_inside;
        else ++title_outside;
      }
    }
  SDL_FreeSurface(s);
  EXPECT_GT(colours.size(), 50u);
  EXPECT_GT(title_inside, 2000);
  EXPECT_EQ(title_outside, 0);
}

TEST(RenderSmoke, WindowWithoutDisplaySuggestsHeadless) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
  const auto r = run_exe("--window --scene RenderTest --frames 1 --data-dir " + (scratch() / "data").string());
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}

TEST(RenderSmoke, LargePictureHasNoSeamAcrossItsDiagonal) {
  // A 1200 x 600 picture whose colour changes only along x: every row of the screenshot must show the
  // same columns. Drawn as two triangles, the software renderer shifted one half of a picture this
  // large, a diagonal seam.
  const fs::path dir = scratch() / "seam";
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "Sprites");
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 1200, 600, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(pic, nullptr);
  for (int y = 0; y < pic->h; ++y)
    for (int x = 0; x < pic->w; ++x)
      static_cast<uint32_t*>(pic->pixels)[y * (pic->pitch / 4) + x] =
          0xFF000000u | static_cast<uint32_t>(x * 255 / (pic->w - 1)) << 16;
  ASSERT_EQ(IMG_SavePNG(pic, (dir / "Sprites" / "ramp.png").c_str()), 0);
  SDL_FreeSurface(pic);
  std::ofstream(dir / "project.json") << R"({"scenes": ["Seam"], "data_dir_name": "engine-render-test",
    "tags": ["Untagged", "MainCamera"], "reference_resolution": [1920, 1080]})";
  std::ofstream(dir / "Sprites" / "Ramp.sprite.json") << R"({"image": "ramp.png", "rect": [0, 0, 1200, 600], "ppu": 100})";
  // Orthographic size 5 on 1080 rows: 108 px a unit; the picture is 12 x 6 units, 1296 x 648 px.
  std::ofstream(dir / "scenes" / "Seam.json") << R"({"format": 1, "objects": [
    {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"p": [0, 0, -10]},
     "components": [{"id": 2, "type": "Camera", "fields": {"orthographic_size": 5, "background": [0, 0, 0, 1]}}]},
    {"id": 3, "name": "Ramp",
     "components": [{"id": 4, "type": "SpriteRenderer", "fields": {"sprite": {"asset": "Sprites/Ramp"}}}]}]})";
  const fs::path png = scratch() / "seam.png";
  const auto r = support::run_command(std::string(ENG_GAME_EXE) + " --content " + dir.string() +
                                      " --store :memory: --headless --scene Seam --screen 1920x1080 --frames 5" +
                                      " --screenshot 0.05:" + png.string() + " --data-dir " +
                                      (scratch() / "data").string() + " 2>&1");
  ASSERT_EQ(r.code, 0) << r.out;
  SDL_Surface* raw = IMG_Load(png.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError() << "\n" << r.out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  auto red = [&](int x, int y) {
    return static_cast<int>((static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] >> 16) & 255);
  };
  // The picture spans columns 312..1608 and rows 216..864; sample well inside it.
  int differing = 0;
  for (int y = 240; y < 840; y += 30)
    for (int x = 330; x < 1590; x += 9)
      if (std::abs(red(x, y) - red(x, 540)) > 8) ++differing;
  // The picture is there: dark at its left edge, bright at its right.
  EXPECT_LT(red(330, 540), 40);
  EXPECT_GT(red(1590, 540), 215);
  SDL_FreeSurface(s);
  EXPECT_EQ(differing, 0);
}

TEST(RenderSmoke, SkeletonsDrawTheirSlotsPictures) {
  // The reward screen's avatar is a world skeleton: its purple body shows where the body bone
  // stands (at (-2.6, 0.2), 108 px a unit at 1080 rows), not a labelled placeholder box; the face
  // and the belly take a share of the square sampled.
  const fs::path png = scratch() / "reward.png";
  const auto r = support::run_command(std::string(ENG_GAME_EXE) + " --store :memory: --headless --scene RewardScreen" +
                                      " --screen 1920x1080 --frames 20 --screenshot 0.2:" + png.string() + " --data-dir " +
                                      (scratch() / "reward-data").string() + " 2>&1");
  ASSERT_EQ(r.code, 0) << r.out;
  SDL_Surface* raw = IMG_Load(png.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError() << "\n" << r.out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  int purple = 0;
  for (int y = 440; y < 600; ++y)
    for (int x = 600; x < 760; ++x) {
      const uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
      const int r8 = (p >> 16) & 255, g8 = (p >> 8) & 255, b8 = p & 255;
      purple += b8 > r8 && r8 > g8 + 30;
    }
  SDL_FreeSurface(s);
  EXPECT_GT(purple, 10000);
}
