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

// The integer forms (the quarter-size four-tap at offset 1, the fourfold copy) give exactly what
// the general form gives, edges included, on noise with every level and alpha.
TEST(ImageEffect, TheIntegerFormsMatchTheGeneralMixExactly) {
  struct Case {
    int sw, sh, dw, dh;
    bool blur;
    float offset;
  } cases[] = {{8, 8, 2, 2, true, 1}, {40, 24, 10, 6, true, 1}, {4, 4, 1, 1, true, 1},
               {3, 2, 12, 8, false, 0}, {5, 7, 20, 28, false, 0}, {1, 1, 4, 4, false, 0},
               // Tall enough to run in several bands of rows at once.
               {24, 400, 6, 100, true, 1}, {6, 50, 24, 200, false, 0}};
  uint32_t seed = 12345;
  for (const Case& c : cases) {
    std::vector<uint32_t> src(static_cast<size_t>(c.sw * c.sh));
    for (uint32_t& p : src) p = seed = seed * 1664525u + 1013904223u;
    std::vector<uint32_t> fast(static_cast<size_t>(c.dw * c.dh)), general(fast.size());
    mix_argb(src.data(), c.sw, c.sh, fast.data(), c.dw, c.dh, c.blur, c.offset);
    mix_argb_general(src.data(), c.sw, c.sh, general.data(), c.dw, c.dh, c.blur, c.offset);
    for (size_t i = 0; i < fast.size(); ++i)
      ASSERT_EQ(fast[i], general[i]) << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " at " << i;
  }
}

// A same-size pass in 256ths stays within a level of the general form, at the offsets the blur uses.
TEST(ImageEffect, TheSameSizePassIsWithinALevelOfTheGeneralMix) {
  uint32_t seed = 777;
  for (const float offset : {0.5f, 1.0f, 1.1f, 1.7f, 2.3f})
    for (const auto& [w, h] : {std::pair{37, 21}, {4, 3}, {1, 1}, {9, 131}}) {
      std::vector<uint32_t> src(static_cast<size_t>(w * h));
      for (uint32_t& p : src) p = seed = seed * 1664525u + 1013904223u;
      std::vector<uint32_t> fast(src.size()), general(src.size());
      mix_argb(src.data(), w, h, fast.data(), w, h, true, offset);
      mix_argb_general(src.data(), w, h, general.data(), w, h, true, offset);
      for (size_t i = 0; i < fast.size(); ++i)
        for (int c = 0; c < 32; c += 8)
          ASSERT_LE(std::abs(static_cast<int>((fast[i] >> c) & 255u) - static_cast<int>((general[i] >> c) & 255u)), 1)
              << "offset " << offset << " " << w << "x" << h << " at " << i;
    }
}
