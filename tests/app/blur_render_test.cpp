// A camera image effect in the painter: the game's blur on the main camera softens an edge of the
// headless screenshot and leaves flat areas flat; a blur without a shader leaves the edge sharp.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "tests/app/scene_shot.h"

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
    const scene_shot::Shot shot = scene_shot::shoot(dir, "Blur");
    ASSERT_TRUE(shot.ok) << shot.out;
    auto green = [&](int x, int y) { return shot.channel(x, y, 8); };
    int between = 0;
    for (int x = 900; x < 1020; ++x) between += green(x, 540) > 20 && green(x, 540) < 235;
    EXPECT_GT(green(800, 540), 245);
    EXPECT_LT(green(1120, 540), 10);
    if (*shader) EXPECT_GE(between, 6);
    else EXPECT_LE(between, 1);
  }
  fs::remove_all(dir);
}
