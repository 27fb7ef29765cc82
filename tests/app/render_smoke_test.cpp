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
