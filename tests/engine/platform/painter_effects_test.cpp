// Camera image effects in the painter on the software renderer: given the renderer's surface, a
// camera that replaces the screen is blurred in the screen's own pixels, and the picture is the same
// pixel for pixel as the one made through a target read back and uploaded; an effect that reads its
// source after writing its output is told once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/painter.h"
#include "engine/render/image_effect.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// A blur as a game builds one: a quarter-size four-tap, a pass there and a stretched copy back;
// `late_read` reads the source once more after the output is written.
class QuarterBlur : public Component, public ImageEffect {
  ENG_COMPONENT(QuarterBlur, Component)
 public:
  bool late_read = false;
  void describe(FieldBinder& b) override { b.field("late_read", late_read); }
  void render_image(RenderImages& images, RenderImages::Image source, RenderImages::Image destination) override {
    const Material blur(ShaderKind::Blur);
    const int w = images.width(source) / 4, h = images.height(source) / 4;
    const RenderImages::Image quarter = images.temporary(w, h), pass = images.temporary(w, h);
    images.four_tap(source, quarter, blur, 1.0f);
    images.four_tap(quarter, pass, blur, 0.5f);
    images.copy(pass, destination);
    if (late_read) images.copy(source, images.temporary(w, h));
  }
};

constexpr int kW = 192, kH = 108;
constexpr const char* kLateRead = "An image effect read its source after writing its output; it reads the output";

std::string scene(bool late_read) {
  return std::string(R"({"format": 1, "objects": [
    {"id": 1, "name": "Cam", "tag": "MainCamera", "transform": {"p": [0, 0, -10]},
     "components": [{"id": 2, "type": "Camera", "fields": {"orthographic_size": 5, "background": [0.1, 0.3, 0.8, 1]}},
                    {"id": 3, "type": "QuarterBlur", "fields": {"late_read": )") +
         (late_read ? "true" : "false") + R"(}}]},
    {"id": 4, "name": "Box", "transform": {"p": [1, 0.5, 0], "r": [0, 0, 20]},
     "components": [{"id": 5, "type": "SpriteRenderer", "fields": {"sprite": {"asset": "Sprites/Box"}}}]}]})";
}

// The frame drawn on a software renderer of its own, in place or through a target.
std::vector<uint32_t> draw(bool in_place) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::vector<uint32_t> px;
  if (r) {
    {
      Painter p(r, in_place ? surface : nullptr);
      p.draw_frame();
      SDL_RenderFlush(r);
    }
    const auto* at = static_cast<const uint32_t*>(surface->pixels);
    px.assign(at, at + static_cast<size_t>(kW) * kH);
    SDL_DestroyRenderer(r);
  }
  if (surface) SDL_FreeSurface(surface);
  return px;
}

}  // namespace

TEST(PainterEffects, InPlaceIsThePictureOfTheReadBackAndOnlyALateReadIsTold) {
  for (const bool late_read : {false, true}) {
    SCOPED_TRACE(late_read ? "late read" : "reads first");
    TestApp t({.screen_w = kW, .screen_h = kH, .types = {[](Registry& r) { r.add<QuarterBlur>(); }}});
    // 4 x 3 units, 43 x 32 px of the 108-px screen: edges to blur across.
    t.add_resource("Sprites/Box", "sprite", R"({"rect": [0, 0, 4, 3], "ppu": 1})");
    t.add_scene("S", scene(late_read));
    ASSERT_TRUE(t.load("S").ok);
    const std::vector<uint32_t> read_back = draw(false);
    EXPECT_FALSE(t.log().contains(kLateRead));
    const std::vector<uint32_t> in_place = draw(true);
    ASSERT_EQ(in_place.size(), static_cast<size_t>(kW) * kH);
    EXPECT_EQ(in_place, read_back);
    // Blurred: across the middle row the box's edges become ramps of many levels, not a few steps.
    std::vector<int> greens;
    for (int x = 0; x < kW; ++x) greens.push_back(static_cast<int>(in_place[static_cast<size_t>(kH / 2) * kW + static_cast<size_t>(x)] >> 8 & 255u));
    std::sort(greens.begin(), greens.end());
    EXPECT_GE(std::unique(greens.begin(), greens.end()) - greens.begin(), 8);
    EXPECT_EQ(t.log().contains(kLateRead), late_read);
  }
}
