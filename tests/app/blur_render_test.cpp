// A camera image effect in the painter: the game's blur on the main camera softens an edge of the
// headless screenshot and leaves flat areas flat; a blur without a shader leaves the edge sharp.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "support/command.h"

namespace fs = std::filesystem;

TEST(BlurRender, TheCameraImageIsBlurredOnlyWithAShader) {
  const fs::path dir = fs::temp_directory_path() / ("blur-render-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "Sprites");
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(pic, nullptr);
  SDL_FillRect(pic, nullptr, 0xFFFFFFFFu);
  ASSERT_EQ(IMG_SavePNG(pic, (dir / "Sprites" / "white.png").c_str()), 0);
  SDL_FreeSurface(pic);
  std::ofstream(dir / "project.json") << R"({"scenes": ["Blur"], "data_dir_name": "engine-render-test",
    "tags": ["Untagged", "MainCamera"], "reference_resolution": [1920, 1080]})";
  // 4 px at 0.04 px a unit: a 100 x 100 unit white square whose right edge is at x 0 (column 960).
  std::ofstream(dir / "Sprites" / "White.sprite.json") << R"({"image": "white.png", "rect": [0, 0, 4, 4], "ppu": 0.04})";
  for (const char* shader : {"Blur", ""}) {
    SCOPED_TRACE(shader);
    std::ofstream(dir / "scenes" / "Blur.json") << R"({"format": 1, "objects": [
      {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"p": [0, 0, -10]},
       "components": [{"id": 2, "type": "Camera", "fields": {"orthographic_size": 5, "background": [0, 0, 0, 1]}},
                      {"id": 3, "type": "BlurController", "fields": {"blurShader": ")"
                                                << shader << R"("}}]},
      {"id": 4, "name": "White", "transform": {"p": [-50, 0, 0]},
       "components": [{"id": 5, "type": "SpriteRenderer", "fields": {"sprite": {"asset": "Sprites/White"}}}]}]})";
    const fs::path png = dir / "blur.png";
    const auto r = support::run_command(std::string(ENG_GAME_EXE) + " --content " + dir.string() +
                                        " --store :memory: --headless --scene Blur --screen 1920x1080 --frames 3" +
                                        " --screenshot 0.02:" + png.string() + " --data-dir " + (dir / "data").string() +
                                        " 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError() << "\n" << r.out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    auto green = [&](int x, int y) {
      return static_cast<int>((static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] >> 8) & 255);
    };
    int between = 0;
    for (int x = 900; x < 1020; ++x) between += green(x, 540) > 20 && green(x, 540) < 235;
    EXPECT_GT(green(800, 540), 245);
    EXPECT_LT(green(1120, 540), 10);
    if (*shader) EXPECT_GE(between, 6);
    else EXPECT_LE(between, 1);
    SDL_FreeSurface(s);
  }
  fs::remove_all(dir);
}
