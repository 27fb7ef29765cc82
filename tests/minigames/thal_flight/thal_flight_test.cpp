// The thal flight on its island scene: the fly floats until the first tap, the tap's ceiling, the
// clock after the screen, and the obstacle stream's timer and order.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/tapflight/Game1ManagerFaa.h"
#include "minigames/runner/thal_flight/ThalFlight.h"
#include "support/minigame_harness.h"
#include "support/scene_builder.h"
#include "support/test_app.h"
#include "game/game_registry.h"

using minigame_harness::Minigame;

namespace {

// Loads the scene and keeps plain pointers to the fly and its body. Both stay null when the scene
// has no fly, so a test asserts fly before following it. They don't own anything and are no good
// once the fly's object is destroyed.
struct Thal {
  Minigame m{{.scene = "Island4_Game2", .letter = "thal"}};
  TapContrrollerThalGame2* fly = nullptr;
  eng::RigidBody* rb = nullptr;
  Thal() {
    m.step(2);
    fly = m.world().find_first<TapContrrollerThalGame2>();
    if (fly) rb = fly->rigidbody.get();
  }
  // The tap has no delay, and the one frame after it lets the fly react, so callers can check the
  // result at once.
  void tap() {
    m.play("+0 tap 960 540\n");
    m.step(1);
  }
};

// Brings the z angle from 0..360 to a signed range, so that a downward tilt is a negative number:
// 335 becomes -25, while 30 stays 30.
float z_of(const eng::Transform& t) {
  const float z = t.rotation().euler_angles().z;
  return z > 180 ? z - 360 : z;
}

}  // namespace

TEST(ThalFlight, TheFlyFloatsUntilTheFirstTapThenFlies) {
  Thal t;
  ASSERT_TRUE(t.fly && t.rb);
  const eng::Vec3 start = t.fly->transform().position();
  t.m.step(30);
  EXPECT_EQ(t.rb->gravity_scale(), 0.0f);
  EXPECT_NEAR(t.fly->transform().position().y, start.y, 1e-4) << "floats in place";
  EXPECT_NEAR(z_of(t.fly->transform()), t.fly->startRot_Z, 1e-3) << "no tilt before the first tap";
  EXPECT_FALSE(t.fly->FirstTapDone);

  // At height 3 the tap still pushes, unlike at 5.2 in the ceiling test. A time scale of 0.99
  // differs from 1 just enough to show the reset without changing the frame length much.
  t.fly->transform().set_position({start.x, 3, 0});
  eng::Time::set_time_scale(0.99f);
  t.tap();
  EXPECT_TRUE(t.fly->FirstTapDone);
  EXPECT_EQ(t.rb->gravity_scale(), t.fly->TempGravity);
  EXPECT_EQ(eng::Time::time_scale(), 1.0f);
  EXPECT_NEAR(z_of(t.fly->transform()), t.fly->theForwardRotation, 3.0f) << "turned forward, tilting back";
  t.m.step(2);
  EXPECT_GT(t.rb->velocity().y, 0.0f) << "pushed up";
  t.m.step(30);
  EXPECT_LT(z_of(t.fly->transform()), -15.0f) << "tilts toward the down rotation";
}

TEST(ThalFlight, ATapAtTheCeilingRestoresGravityAndClockWithoutAPush) {
  Thal t;
  ASSERT_TRUE(t.fly && t.rb);
  t.fly->transform().set_position({t.fly->transform().position().x, 5.2f, 0});
  eng::Time::set_time_scale(0.5f);
  // The fall starts at -1 so that a missing push can be told from a weak one: gravity alone takes
  // the speed below -1, while an upward push would lift it above.
  t.rb->set_velocity({0, -1});
  t.tap();
  EXPECT_EQ(t.rb->gravity_scale(), t.fly->TempGravity);
  EXPECT_EQ(eng::Time::time_scale(), 1.0f);
  t.m.step(2);
  EXPECT_LT(t.rb->velocity().y, -1.0f) << "falling, no push";
}

TEST(ThalFlight, TrailsFollowTheTiltAndTheEndTurnsTheFlyBack) {
  Thal t;
  ASSERT_TRUE(t.fly && t.fly->cornParticals.get() && t.fly->cornParticals3.get());
  EXPECT_TRUE(t.fly->cornParticals.get()->is_playing()) << "the start rotation (335 degrees) points down";
  t.fly->transform().set_position({t.fly->transform().position().x, 2, 0});
  t.tap();
  t.m.step(5);
  // Overrides the tilt by hand. One frame is enough for the trails to react, but too short for the
  // fly to tilt back past 324 degrees.
  t.fly->transform().set_rotation(eng::Quat::euler(0, 0, 30));
  t.m.step(1);
  EXPECT_FALSE(t.fly->cornParticals.get()->is_playing()) << "pointing up (below 324 degrees)";
  t.m.step(60);
  EXPECT_TRUE(t.fly->cornParticals3.get()->is_playing()) << "tilted down again";

  auto* mgr = Game1ManagerFaa::Instance.get();
  ASSERT_TRUE(mgr);
  // Reaching the required score ends the game inside the last AddScore call, so the checks below
  // need no frame in between.
  for (int i = 0; i < mgr->letterRequired; ++i) mgr->AddScore();
  EXPECT_TRUE(t.fly->FineshedGame);
  EXPECT_EQ(t.rb->gravity_scale(), 0.0f);
  EXPECT_EQ(t.rb->velocity().y, 0.0f);
  // Moves the fly off its start angle, so the later check proves that it turned back within 90
  // frames and wasn't there already.
  t.fly->transform().set_rotation(eng::Quat::euler(0, 0, 10));
  t.tap();
  EXPECT_EQ(t.rb->gravity_scale(), 0.0f) << "taps do nothing after the end";
  t.m.step(90);
  EXPECT_NEAR(z_of(t.fly->transform()), t.fly->startRot_Z, 0.5f);
}

TEST(ThalFlight, TheClockRunsAtNormalSpeedOnceTheFlyIsGone) {
  Thal t;
  ASSERT_TRUE(t.fly);
  eng::Time::set_time_scale(0.5f);
  // From here t.fly and t.rb point to destroyed objects, so the rest of the test reads the clock
  // alone.
  t.m.world().destroy(t.fly->object());
  t.m.step(2);
  EXPECT_EQ(eng::Time::time_scale(), 1.0f);
}

TEST(ThalObstacles, TheTimerSpacesObstaclesAndTheIndexAdvancesEveryTick) {
  // Three templates, two points; the tick is called by hand at 60 frames a second.
  eng::TestApp app({.types = {register_game_types}});
  eng::SceneBuilder b;
  const int spawner = b.obj("Spawner", 0);
  b.obj("P1", spawner);
  b.obj("P2", spawner);
  const int end = b.obj("End", 0);
  std::vector<int> templates;
  for (const char* n : {"A", "B", "C"}) templates.push_back(b.obj(n, 0, {{"active", false}}));
  nlohmann::json letters = nlohmann::json::array();
  for (int o : templates) letters.push_back(b.ref(o));
  // The long SpawnRate keeps the component's own ticks out of the 60 frames. An extra tick would
  // break the check that countEggs moves by one for each call made here.
  b.comp(spawner, "SpawnbstaclesThalGame2", {{"Letters", letters}, {"endPos", b.ref(end)}, {"SpawnRate", 1000}});
  app.add_scene("S", b.text());
  ASSERT_TRUE(app.load("S").ok);
  app.step(1);
  auto* s = app.world().find_first<SpawnbstaclesThalGame2>();
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->timeer, s->Delay);
  // since counts ticks from the last spawn. Spawns at ticks 4 and 7 give a gap of 3. It starts at
  // 1000 so that the wait before the first spawn can't pass for a short gap.
  int made = 0, since = 1000, fewest = 1000;
  for (int tick = 0; tick < 60; ++tick) {
    const int before = s->countEggs;
    s->LetterSpawn();
    // A spawn resets the timer before the tick's growth.
    const bool spawned = s->timeer < 11 * eng::Time::dt();
    app.step(1);
    if (spawned) {
      ++made;
      fewest = std::min(fewest, since);
      since = 0;
    }
    ++since;
    // With three templates the index runs 0, 1, 2, 0, and it moves on even when the tick spawned
    // nothing.
    EXPECT_EQ(s->countEggs, before > 1 ? 0 : before + 1) << "tick " << tick;
  }
  EXPECT_GE(fewest, 3) << "at least three ticks between two obstacles";
  ASSERT_TRUE(app.world().find_by_name("A(Clone)") || app.world().find_by_name("B(Clone)") ||
              app.world().find_by_name("C(Clone)"));
  EXPECT_TRUE(app.world().find_by_name("EndPosetion")) << "flying flat to its end marker";
  EXPECT_GE(made, 10);
  // Spawns at least three ticks apart fit at most 20 times into 60 ticks: 0, 3, 6 and so on up to
  // 57.
  EXPECT_LE(made, 20);
}

TEST(ThalObstacles, AnEmptyListIsNamedOnceAndTicksDoNothing) {
  eng::TestApp app({.types = {register_game_types}});
  eng::SceneBuilder b;
  const int spawner = b.obj("Spawner", 0);
  // Letters is left out, so the spawner has no template to copy.
  b.comp(spawner, "SpawnbstaclesThalGame2", {{"SpawnRate", 1000}});
  app.add_scene("S", b.text());
  ASSERT_TRUE(app.load("S").ok);
  app.step(1);
  auto* s = app.world().find_first<SpawnbstaclesThalGame2>();
  ASSERT_TRUE(s);
  // Counted before the ticks, so that an object made by one of the five calls would show up as a
  // difference.
  const size_t objects = app.world().hierarchy_order().size();
  for (int i = 0; i < 5; ++i) s->LetterSpawn();
  app.step(1);
  EXPECT_EQ(app.world().hierarchy_order().size(), objects);
  int errors = 0;
  for (const eng::LogRecord& r : app.log().records)
    if (r.level == eng::LogLevel::error && r.text.find("Letters is empty") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}
