// The real main menu's backdrops at every screen from 4:3 to 21:9: through the first run's intro,
// the tour's zoomed-out fly-over of the five islands, an arrow travel and the opening of an
// island's letter board, every backdrop that is showing reaches both edges of the view (the sky,
// the cover and the view-filling pictures its whole height too), so no band of the camera's bare
// background opens at a side.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/GlobalManager.h"
#include "game/game_registry.h"
#include "lessons/menu/IslandClick.h"
#include "lessons/menu/LetterIsland.h"
#include "lessons/menu/LetterMenuManager.h"
#include "support/test_app.h"

namespace {

struct Backdrop {
  const char* path;
  bool whole;  // the view's height too, not only its width
};

// What rides with the camera or stands over its view: the fog is a band across the view.
const Backdrop kBackdrops[] = {{"Main Camera/Sky", true},
                               {"Main Camera/FadeSprite", true},
                               {"Main Camera/SkyElements/SkyFog", false},
                               {"Main Camera/IslandOpen/Art", true},
                               {"LetterMenu/IntroIslands/Art", true}};

// Per backdrop, the first moment (seconds since the menu loaded) it fell short of the view.
struct Shortfalls {
  std::map<std::string, double> first;
  std::map<std::string, int> shown;  // frames each backdrop was showing
  void check(double at) {
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    const eng::Vec3 c = cam->transform().position();
    const eng::Vec2 half = cam->half_extents();
    for (const Backdrop& b : kBackdrops) {
      eng::Object* o = eng::world().find_by_path(b.path);  // active objects only
      auto* r = o ? o->get_component<eng::SpriteRenderer>() : nullptr;
      if (!r || !r->enabled() || r->color.a <= 0.0f) continue;
      ++shown[b.path];
      const eng::Bounds box = r->bounds();
      const float eps = 1e-3f;
      bool covers = box.min.x <= c.x - half.x + eps && box.max.x >= c.x + half.x - eps;
      if (b.whole) covers = covers && box.min.y <= c.y - half.y + eps && box.max.y >= c.y + half.y - eps;
      if (!covers && !first.count(b.path)) first[b.path] = at;
    }
  }
};

}  // namespace

TEST(MapBackdrops, ReachBothEdgesThroughTheIntroTheTourATravelAndTheLetterBoard) {
  struct Screen {
    int w, h;
  } screens[] = {{1024, 768}, {1280, 800}, {1920, 1080}, {2340, 1080}, {2520, 1080}, {2560, 1080}};
  for (const Screen& s : screens) {
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    SCOPED_TRACE(at);
    eng::TestApp t({.screen_w = s.w, .screen_h = s.h, .types = {register_game_types}, .log_level = eng::LogLevel::info});
    ASSERT_TRUE(t.load("SplashScreen").ok);
    while (t.world().active_scene_name() != "MainMenu") t.step(1);
    const double start = eng::Time::now_d();
    Shortfalls f;
    auto run_to = [&](double seconds) {
      while (eng::Time::now_d() - start < seconds) {
        t.step(1);
        f.check(eng::Time::now_d() - start);
      }
    };
    // First run: the intro (3 s), then the tour flies at size 10 over every island and lands on
    // island 1, whose instruction the map monster speaks.
    run_to(26);
    auto* menu = t.world().find_first<LetterMenuManager>(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(f.shown["LetterMenu/IntroIslands/Art"], 0);
    // An arrow travel out to island 2 and back zooms out too.
    menu->ToNextIsland();
    run_to(31);
    menu->ToPrevIsland();
    run_to(36);
    EXPECT_EQ(menu->currentIsland, 0);
    // The letter board: the island opens behind the clouds and its view pops in.
    LetterIsland* island = menu->islands[0].get();
    ASSERT_NE(island, nullptr);
    menu->OnIslandSelected(island->object()->get_component_in_children<IslandClick>(true));
    run_to(46);
    EXPECT_GT(f.shown["Main Camera/IslandOpen/Art"], 0);
    for (const auto& [path, when] : f.first) ADD_FAILURE() << path << " falls short of the view from " << when << " s";
  }
}
