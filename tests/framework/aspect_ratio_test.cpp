// The aspect-ratio handler: the camera keeps one world width on every screen shape.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "game/game_registry.h"
#include "support/test_app.h"

using namespace eng;

TEST(AspectRatio, SameWorldWidthOnEveryScreen) {
  struct Row {
    int w, h;
    float size;
  } rows[] = {{1920, 1080, 7.2f}, {2048, 1536, 9.6f}, {2560, 1600, 8.0f}};
  for (const Row& r : rows) {
    TestApp t({.screen_w = r.w, .screen_h = r.h, .types = {register_game_types}});
    t.add_scene("S", R"({"format": 1, "objects": [
      {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"p": [0, 0, -10]},
       "components": [{"id": 2, "type": "Camera"},
                      {"id": 3, "type": "AspectRatioHandler", "fields": {"cameraBottomEdgePosition": 0,
                        "fitObjectsIntoPerspective": true}}]}]})");
    ASSERT_TRUE(t.load("S").ok);
    auto* c = Camera::main();
    EXPECT_NEAR(c->orthographic_size(), r.size, 1e-4) << r.w;
    EXPECT_NEAR(c->orthographic_size() * c->aspect() * 2, 25.6f, 1e-3);
    // The view's bottom edge sits at the start height.
    EXPECT_NEAR(c->transform().position().y - c->orthographic_size(), 0.0f, 1e-4);
    t.step(5);  // following with nothing to fit leaves the camera alone (no NaN)
    EXPECT_NEAR(c->orthographic_size(), r.size, 1e-4);
    EXPECT_FALSE(std::isnan(c->transform().position().y));
  }
}
