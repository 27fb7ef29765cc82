// What the painter leaves out must never show: a picture over the whole screen hides what is under
// it only when it is opaque everywhere, drawn at full alpha and covering every corner. Each case is
// a 5-unit green square under a white cover on a blue background, shot headless; the pixels say whether
// the cover was drawn and whether anything under it shows through where it should.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "tests/app/scene_shot.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
  int r, g, b;
};

void save_picture(const fs::path& file, bool with_hole) {
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(pic, nullptr);
  SDL_FillRect(pic, nullptr, 0xFFFFFFFFu);
  if (with_hole) static_cast<uint32_t*>(pic->pixels)[1 * (pic->pitch / 4) + 1] = 0x00FFFFFFu;
  ASSERT_EQ(IMG_SavePNG(pic, file.c_str()), 0);
  SDL_FreeSurface(pic);
}

}  // namespace

TEST(RenderCover, OnlyAWholeOpaqueCoverHidesWhatIsUnderIt) {
  const fs::path dir = fs::temp_directory_path() / ("render-cover-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "Sprites");
  save_picture(dir / "Sprites" / "white.png", false);
  save_picture(dir / "Sprites" / "holed.png", true);
  std::ofstream(dir / "project.json") << R"({"scenes": ["Cover"], "data_dir_name": "engine-render-test",
    "tags": ["Untagged", "MainCamera"], "reference_resolution": [1920, 1080]})";
  // 4 px at 0.1 px a unit: 40 x 40 units, each pixel 10 units; the view is 17.8 x 10 units.
  for (const char* name : {"White", "Holed"})
    std::ofstream(dir / "Sprites" / (std::string(name) + ".sprite.json"))
        << R"({"image": ")" << (std::string(name) == "White" ? "white" : "holed") << R"(.png", "rect": [0, 0, 4, 4], "ppu": 0.1})";
  struct Case {
    const char* what;
    const char* cover;  // the cover's sprite, colour and rotation
    float alpha, angle, scale;
    Rgb centre, corner;  // expected at the screen's centre and its top-left corner
  };
  const Rgb white{255, 255, 255}, blue{0, 0, 255};
  const Case cases[] = {
      {"an opaque cover hides everything", "White", 1, 0, 1, white, white},
      {"a cover at half alpha shows what is under it through it", "White", 0.5f, 0, 1, {128, 255, 128}, {128, 128, 255}},
      {"a turned cover that misses the corners shows the background there", "White", 1, 45, 0.25f, white, blue},
      {"a transparent pixel of the cover shows what is under it", "Holed", 1, 0, 1, {0, 255, 0}, white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The holed picture's transparent pixel (1, 1 from its top-left) lies over the screen's centre
    // when the cover is moved by half a pixel (5 units) right and down; it still covers the view.
    const bool holed = std::string(c.cover) == "Holed";
    std::ofstream(dir / "scenes" / "Cover.json") << R"({"format": 1, "objects": [
      {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"p": [0, 0, -10]},
       "components": [{"id": 2, "type": "Camera", "fields": {"orthographic_size": 5, "background": [0, 0, 1, 1]}}]},
      {"id": 3, "name": "Green", "transform": {"p": [0, 0, 0], "s": [0.125, 0.125, 1]},
       "components": [{"id": 4, "type": "SpriteRenderer", "fields": {"sprite": {"asset": "Sprites/White"},
         "color": [0, 1, 0, 1], "sorting_order": 0}}]},
      {"id": 5, "name": "Cover", "transform": {"p": [)"
                                                 << (holed ? "5, -5" : "0, 0") << R"(, 0], "r": [0, 0, )" << c.angle
                                                 << R"(], "s": [)" << c.scale << ", " << c.scale << R"(, 1]},
       "components": [{"id": 6, "type": "SpriteRenderer", "fields": {"sprite": {"asset": "Sprites/)"
                                                 << c.cover << R"("}, "color": [1, 1, 1, )" << c.alpha
                                                 << R"(], "sorting_order": 1}}]}]})";
    const scene_shot::Shot shot = scene_shot::shoot(dir, "Cover");
    ASSERT_TRUE(shot.ok) << shot.out;
    auto at = [&](int x, int y) { return Rgb{shot.channel(x, y, 16), shot.channel(x, y, 8), shot.channel(x, y, 0)}; };
    auto near = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; };
    const Rgb centre = at(960, 540), corner = at(3, 3);
    EXPECT_TRUE(near(centre, c.centre)) << centre.r << "," << centre.g << "," << centre.b;
    EXPECT_TRUE(near(corner, c.corner)) << corner.r << "," << corner.g << "," << corner.b;
  }
  fs::remove_all(dir);
}
