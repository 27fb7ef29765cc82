// How the persistent root's content wires the chest press and the pop-up dimming.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui_module.h"
#include "framework/GlobalManager.h"
#include "framework/ui/ChestIconController.h"
#include "framework/ui/FadedBG.h"
#include "framework/ui/UIButtonAnimator.h"
#include "game/game_registry.h"
#include "support/test_app.h"

using namespace eng;

namespace {

struct Menu {
  TestApp t{{.types = {register_game_types}}};
  GlobalManager* g = nullptr;
  Object* chest = nullptr;
  Vec2 chest_point{};
  Menu() {
    EXPECT_TRUE(t.load("SplashScreen").ok);
    g = GlobalManager::Instance();
    t.step(100);  // the menu has loaded
    EXPECT_EQ(t.world().active_scene_name(), "MainMenu");
    // The menu shows the chest as the map does on its start.
    g->EnableChest(Camera::main(), 100, 10);
    t.step(1);
    chest = g->GetChestController()->object();
    chest_point = Input::get().screen_point_of(*chest).value_or(Vec2{});
  }
  bool hit_is(Object* o) {
    for (Object* h = ui_raycast(chest_point); h; h = h->parent_object())
      if (h == o) return true;
    return false;
  }
};

}  // namespace

TEST(HubContent, ChestTapPlaysThePressThenOpensTheRewardScreen) {
  Menu m;
  ASSERT_TRUE(m.hit_is(m.chest));
  auto* press = m.chest->get_component<Vennrit::UIButtonAnimator>();
  ASSERT_NE(press, nullptr);
  m.t.pointer_down(m.chest_point);
  m.t.step(2);
  m.t.pointer_up();
  m.t.step(2);  // 4 frames into the squash
  EXPECT_TRUE(press->isAnimating);
  EXPECT_GT(std::abs(m.chest->transform().local_scale().x - 1.0f), 1e-3f);  // the squash has begun
  // The press lasts animationSpeed x 2 - 0.3 s; the chest stays until its callback asks for the load.
  m.t.step(20);
  EXPECT_TRUE(m.chest->active_self());
  m.t.step(20);
  EXPECT_FALSE(m.chest->active_self());
  m.t.run_seconds(3);
  EXPECT_EQ(m.t.world().active_scene_name(), "RewardScreen");
}

TEST(HubContent, FadedBackgroundCoversTheHudAndBlocksTapsOnlyWhileDimmed) {
  Menu m;
  FadedBG* f = m.g->GetFadedBG();
  ASSERT_NE(f, nullptr);
  Image* img = f->fadedbackground.get();
  ASSERT_NE(img, nullptr);
  EXPECT_TRUE(f->object()->active_in_hierarchy());
  EXPECT_FLOAT_EQ(img->alpha(), 0.0f);
  f->FadeIn(0.4f);
  m.t.step(12);
  EXPECT_TRUE(m.hit_is(m.chest));  // not yet dimmed: taps still reach the HUD
  m.t.step(20);
  EXPECT_NEAR(img->alpha(), f->fadeInEndValue, 1e-4);
  EXPECT_TRUE(m.hit_is(f->object()));  // dimmed: the full-screen image above the HUD takes the tap
  f->FadeOut(0.3f);
  m.t.step(25);
  EXPECT_NEAR(img->alpha(), 0.0f, 1e-4);
  EXPECT_TRUE(m.hit_is(m.chest));
}
