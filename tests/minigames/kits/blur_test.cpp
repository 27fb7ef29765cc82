/*
 * Feeds small software images through the blur and checks its temporary sizes, draw count and
 * pixels. The image object records what render_image asked of it, so each case uses a new one.
 */
#include <gtest/gtest.h>

#include "engine/render/image_effect.h"
#include "minigames/kits/effects/BlurController.h"
#include "tests/minigames/kits/kit_fixture.h"

using eng::Color;
using eng::SoftwareImages;

TEST(BlurController, QuarterSizeThenItsPassesAndAUniformImageStaysUniform) {
  kit_fixture::Kit k;
  auto* blur = k.with<BlurController>("Camera");
  blur->blurShader = "Blur";
  SoftwareImages im;
  const Color c{77 / 255.0f, 153 / 255.0f, 230 / 255.0f, 1};  // whole 8-bit levels
  const auto src = im.create(400, 300, c);
  const auto out = im.create(400, 300);
  blur->render_image(im, src, out);
  // One quarter-size image for the downsample and one for each of the three passes: 400 / 4 by 300
  // / 4, four times.
  EXPECT_EQ(im.temporaries(), std::vector<SoftwareImages::Size>(4, {100, 75}));
  EXPECT_EQ(im.draws(), 5);  // the downsample, three passes, the copy out
  for (auto [x, y] : {std::pair{0, 0}, {199, 150}, {399, 299}}) EXPECT_EQ(im.pixel(out, x, y), c);

  // Whole-number division, and a point of light spreads beyond its own pixels.
  SoftwareImages odd;
  const auto dot = odd.create(203, 101, {0, 0, 0, 1});
  for (int y = 48; y < 52; ++y)
    for (int x = 100; x < 104; ++x) odd.set_pixel(dot, x, y, {1, 1, 1, 1});
  const auto spread = odd.create(203, 101);
  blur->iterations = 1;
  blur->render_image(odd, dot, spread);
  // 203 / 4 and 101 / 4 are cut to 50 and 25; one pass needs two images.
  EXPECT_EQ(odd.temporaries(), std::vector<SoftwareImages::Size>(2, {50, 25}));
  EXPECT_GT(odd.pixel(spread, 101, 50).r, 0.05f);
  EXPECT_LT(odd.pixel(spread, 101, 50).r, 0.9f);
  // Seven pixels right of the white block, which ends at x 103, so this light can only come from
  // spreading.
  EXPECT_GT(odd.pixel(spread, 110, 50).r, 0.0f);
  EXPECT_EQ(odd.pixel(spread, 0, 0), Color(0, 0, 0, 1));
}

TEST(BlurController, WithoutAShaderThePictureGoesThroughAndItIsLoggedOnce) {
  kit_fixture::Kit k;
  auto* blur = k.with<BlurController>("Camera");
  auto* other = k.with<BlurController>("Other");
  other->blurShader = "Blur";
  for (const char* name : {"", "NoSuchShader"}) {
    blur->blurShader = name;
    SoftwareImages im;
    const auto src = im.create(8, 8, {0, 0, 0, 1});
    im.set_pixel(src, 3, 3, {1, 0, 0, 1});
    const auto out = im.create(8, 8);
    blur->render_image(im, src, out);
    blur->render_image(im, src, out);
    EXPECT_TRUE(im.temporaries().empty());
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_EQ(im.pixel(out, x, y), im.pixel(src, x, y));
  }
  // Two names with two renders each make four fallbacks, yet one line is expected for this
  // component.
  int lines = 0;
  for (const std::string& l : k.t.log().texts()) lines += l.find("Camera: BlurController.blurShader") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // The material is made once and shared.
  blur->blurShader = "Blur";
  ASSERT_NE(blur->material(), nullptr);
  EXPECT_EQ(blur->material(), other->material());
}
