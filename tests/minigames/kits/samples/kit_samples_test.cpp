// The kit sample scenes of the real content, played by a child who taps at a steady pace (and presses
// the start button where there is one): each ends its screen exactly once, the letter streams after
// seven right letters and a star, the runners after eleven letters. The rope swing's monster hangs
// where its rope is drawn to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "minigames/kits/platformer/Shared_RopeSwingController.h"
#include "support/test_app.h"
#include "tests/minigames/kits/kit_fixture.h"

using namespace eng;

namespace {

std::vector<std::string> hub_calls(const std::string& path) {
  std::vector<std::string> out;
  for (const nlohmann::json& j : kit_fixture::hub_events(path)) out.push_back(j["call"]);
  return out;
}

int count(const std::vector<std::string>& calls, const std::string& c) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), c));
}

}  // namespace

TEST(KitSamples, ATappingChildWinsEachWithOneEndScreen) {
  struct Case {
    const char* scene;
    double every;  // seconds between taps
    int chest;     // at least this many chest trails
  };
  for (const Case& k : {Case{"Kit_LetterStream_Crocodile", 0.4, 8}, Case{"Kit_LetterStream_Fish", 0.4, 8},
                        Case{"Kit_LetterStream_Goose", 0.4, 8}, Case{"Kit_LetterStream_Monster", 0.4, 8},
                        Case{"Kit_Platformer", 0.9, 11}, Case{"Kit_PlatformerLogs", 0.9, 11},
                        Case{"Kit_Unicycle", 0.9, 11}, Case{"Kit_RopeSwing", 1.3, 11}}) {
    const char* scene = k.scene;
    TestApp t({.types = {register_game_types}});
    const std::string path = (std::filesystem::path(t.data_dir()) / "trace.jsonl").string();
    ASSERT_TRUE(trace().open(path));
    ASSERT_TRUE(t.load(scene).ok) << scene;
    const double t0 = Time::now_d();
    double next_tap = t0 + 2.5;  // after the first visit's instruction (and onto the start button)
    // Until the hub leaves the screen after its ending.
    while (t.world().active_scene_name() == scene && Time::now_d() - t0 < 90) {
      if (Time::now_d() >= next_tap) {
        t.pointer_down({960, 560});
        t.step(2);
        t.pointer_up();
        next_tap += k.every;
      }
      t.step(1);
    }
    trace().close();
    EXPECT_NE(t.world().active_scene_name(), scene);
    const std::vector<std::string> calls = hub_calls(path);
    EXPECT_EQ(count(calls, "ShowEndScreen"), 1) << scene;
    EXPECT_GE(count(calls, "CollectToChest"), k.chest) << scene;
    EXPECT_EQ(calls.front(), "EnableChest") << scene;
  }
}

TEST(KitSamples, TheRopeSwingMonsterHangsAtTheDrawnEndOfItsRope) {
  // Hanging, the monster's picture holds the drawn end of the rope (the rope's pictures reach into
  // the upper half of the monster's), however it swings.
  TestApp t({.types = {register_game_types}});
  ASSERT_TRUE(t.load("Kit_RopeSwing").ok);
  t.run_seconds(2.5);
  auto* swing = t.world().find_first<Shared_RopeSwingController>();
  ASSERT_NE(swing, nullptr);
  t.pointer_down({960, 560});
  t.step(2);
  t.pointer_up();
  t.run_seconds(1.0);
  ASSERT_TRUE(swing->connected);
  Object* monster = swing->monsterReference.get();
  auto* picture = swing->idleMonsterReference.get()->get_component<SpriteRenderer>();
  ASSERT_TRUE(monster && picture);
  for (int sample = 0; sample < 20; ++sample) {
    t.step(6);
    auto* hinge = monster->get_component<HingeJoint>();
    ASSERT_TRUE(hinge && hinge->connected_body());
    Object* end = hinge->connected_body()->object();
    // The rope's lowest drawn point along its end's own axis.
    Vec3 tip{};
    float lowest = 1e9f;
    for (SpriteRenderer* r : end->get_components_in_children<SpriteRenderer>()) {
      Vec3 q[4];
      r->local_quad(q);
      for (const Vec3& c : q) {
        const Vec3 w = r->transform().transform_point(c);
        const float y = end->transform().inverse_transform_point(w).y;
        if (y < lowest) lowest = y, tip = w;
      }
    }
    ASSERT_LT(lowest, 1e9f);
    Vec3 m[4];
    picture->local_quad(m);
    const Vec3 at = picture->transform().inverse_transform_point(tip);
    EXPECT_TRUE(at.x >= std::min(m[0].x, m[2].x) && at.x <= std::max(m[0].x, m[2].x) && at.y >= 0 && at.y <= m[2].y)
        << "the rope ends at " << at.x << ", " << at.y << " in the monster's picture (up to " << m[2].y << ")";
  }
}
