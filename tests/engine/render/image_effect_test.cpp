// The camera image-effect draws on the CPU images (8-bit levels): the four-tap mix and the
// post-process material.
#include <gtest/gtest.h>

#include "engine/render/image_effect.h"
#include "engine/render/material.h"

using namespace eng;

namespace {
constexpr float kLevel = 1.0f / 255;  // one 8-bit level
}  // namespace

TEST(ImageEffect, FourTapSpreadsAPointToItsFourDiagonalsAndOtherShadersCopy) {
  SoftwareImages im;
  const auto src = im.create(9, 9, {0, 0, 0, 1});
  im.set_pixel(src, 4, 4, {1, 1, 1, 1});
  const auto blurred = im.temporary(9, 9);
  im.four_tap(src, blurred, Material(ShaderKind::Blur), 1.0f);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const bool diagonal = (x == 3 || x == 5) && (y == 3 || y == 5);
      EXPECT_NEAR(im.pixel(blurred, x, y).r, diagonal ? 0.25f : 0.0f, kLevel) << x << "," << y;
      EXPECT_NEAR(im.pixel(blurred, x, y).a, 1.0f, kLevel);
    }
  const auto copied = im.temporary(9, 9);
  im.four_tap(src, copied, Material(ShaderKind::Sprite), 1.0f);
  EXPECT_EQ(im.pixel(copied, 4, 4), Color(1, 1, 1, 1));
  EXPECT_EQ(im.pixel(copied, 3, 3), Color(0, 0, 0, 1));
  // A stretched copy halves a 2 x 2 block into one pixel.
  const auto small = im.temporary(1, 1);
  const auto block = im.create(2, 2, {0, 0, 0, 1});
  im.set_pixel(block, 0, 0, {1, 0, 0, 1});
  im.copy(block, small);
  EXPECT_NEAR(im.pixel(small, 0, 0).r, 0.25f, kLevel);
  EXPECT_EQ(im.temporaries(), (std::vector<SoftwareImages::Size>{{9, 9}, {9, 9}, {1, 1}}));
  EXPECT_EQ(im.draws(), 3);
}

TEST(ImageEffect, PostProcessMaterialRunsItsPassesAtFullSize) {
  struct Case {
    ShaderKind shader;
    float passes;
    size_t temporaries;
  } cases[] = {{ShaderKind::Blur, 2, 2}, {ShaderKind::Blur, 9, 4}, {ShaderKind::Blur, 0, 1}, {ShaderKind::Sprite, 2, 0}};
  for (const Case& c : cases) {
    SoftwareImages im;
    const Color colour{51 * kLevel, 102 * kLevel, 153 * kLevel, 1};
    const auto src = im.create(16, 8, colour);
    Material m(c.shader);
    m.set_float("_Passes", c.passes);
    const auto out = run_post_process_material(&m, im, src);
    EXPECT_EQ(im.temporaries().size(), c.temporaries);
    EXPECT_EQ(out == src, c.temporaries == 0);
    // A uniform image stays uniform.
    EXPECT_EQ(im.pixel(out, 0, 0), colour);
    EXPECT_EQ(im.pixel(out, 15, 7), colour);
  }
  SoftwareImages im;
  const auto src = im.create(4, 4);
  EXPECT_EQ(run_post_process_material(nullptr, im, src), src);
}
