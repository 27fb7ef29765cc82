// The kit's runner, its camera and the rope swing: motion only while play runs, jumps from the
// ground only, the camera's two follow modes, and the leap, hinge and miss rule of the rope swing.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "minigames/kits/platformer/Shared_PlatformCameraController.h"
#include "minigames/kits/platformer/Shared_PlatformController.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"
#include "minigames/kits/platformer/Shared_RopeSwingController.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// The player starts exactly at rest: the ground's top is -1 + 0.5 = -0.5, and so is the player's
// bottom, -0.25 - 0.25. The groundLayer value is a mask, 256 = 1 << 8 for the ground's layer 8.
// The curve peaks at 1 halfway through, so with jumpForce 2 and jumpDuration 0.4 the jump tops out
// 2 units up after 0.2 s.
const char* kRunner = R"({"format": 1, "objects": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"p": [0, 0, -10]}, "components": [{"id": 2, "type": "Camera"}]},
  {"id": 3, "name": "Ground", "layer": 8, "transform": {"p": [0, -1, 0]}, "components": [{"id": 4, "type": "BoxCollider", "fields": {"size": [400, 1]}}]},
  {"id": 5, "name": "PlatformerPlayer", "tag": "Player", "transform": {"p": [0, -0.25, 0]}, "components": [
    {"id": 6, "type": "RigidBody", "fields": {"freeze_rotation": true}},
    {"id": 7, "type": "BoxCollider", "fields": {"size": [0.5, 0.5]}},
    {"id": 8, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Fx/Runner"}, "play_automatically": false}},
    {"id": 9, "type": "Shared_PlatformController", "fields": {"rigidBody": {"ref": 6}, "gafAnimation": {"ref": 8},
      "runAnim": {"startFrame": 1, "endFrame": 3}, "actionAnim": {"startFrame": 10, "endFrame": 12},
      "jumpDuration": 0.4, "jumpForce": 2, "groundLayer": 256, "forwardVelocity": 2,
      "jumpCurve": {"keys": [[0, 0, 4, 4], [0.5, 1, 0, 0], [1, 0, -4, -4]]}}}]}]})";

struct Runner {
  TestApp t{{.types = {register_game_types}}};
  Shared_PlatformController* c = nullptr;
  RigidBody* body = nullptr;
  Runner() {
    t.add_resource("Fx/Runner", "vector", R"({"frame_count": 20})");
    t.add_scene("S", kRunner);
    EXPECT_TRUE(t.load("S").ok);
    c = t.world().find_first<Shared_PlatformController>();
    body = c->rigidBody.get();
  }
  // The pointer is held for one frame so that the controller's update sees the press; each tap
  // therefore also advances the clock by a frame.
  void tap() {
    t.pointer_down({10, 10});
    t.step(1);
    t.pointer_up();
  }
};

}  // namespace

TEST(PlatformController, RunsAndJumpsOnlyWhilePlayRunsAndOnlyFromTheGround) {
  Runner r;
  // The flag is static and outlives the world, so the test sets it before stepping and clears it
  // again at its end.
  Shared_PlatformerGameManager::startGame = false;
  r.t.step(30);
  r.tap();
  EXPECT_FALSE(r.c->jumping);
  EXPECT_EQ(r.c->frm, 1u);
  EXPECT_NEAR(r.body->position().x, 0.0f, 1e-4);
  Shared_PlatformerGameManager::startGame = true;
  r.t.step(60);
  // Forward is towards negative x: a positive forwardVelocity makes x fall.
  EXPECT_LT(r.body->position().x, -0.5f);
  EXPECT_LE(r.body->velocity().x, 0.0f);
  EXPECT_GE(r.c->frm, 1u);
  EXPECT_LE(r.c->frm, 3u);
  const float y0 = r.body->position().y;
  r.tap();
  ASSERT_TRUE(r.c->jumping);
  const float started = r.c->timeJumpStarted;
  // With the tap's own frame about 0.217 s have passed, which is 0.54 of the 0.4 s jump; the
  // tolerances below leave room for that extra frame.
  r.t.run_seconds(0.2);
  EXPECT_NEAR(r.body->position().y, y0 + 2.0f, 0.15f);  // the curve's top at half the jump
  EXPECT_NEAR(r.c->jumpTime, 0.5f, 0.1f);
  EXPECT_GE(r.c->frm, 10u);
  EXPECT_LE(r.c->frm, 12u);
  r.tap();  // during the jump: nothing
  // An unchanged start time proves that the second tap did not restart the jump.
  EXPECT_EQ(r.c->timeJumpStarted, started);
  // 0.2 + 0.25 s and the two tap frames make about 0.48 s, past the jump's 0.4 s.
  r.t.run_seconds(0.25);
  EXPECT_FALSE(r.c->jumping);
  EXPECT_EQ(r.c->jumpTime, 0.0f);
  // Airborne (lifted well above the ground): a tap does nothing.
  r.body->transform().set_position({r.body->position().x, 5, 0});
  r.t.step(1);
  r.tap();
  EXPECT_FALSE(r.c->jumping);
  Shared_PlatformerGameManager::startGame = false;
}

TEST(PlatformController, SpecialEventStopsJumpsObstaclesAndTheCamera) {
  Runner r;
  Object* cam = r.t.world().find_by_name("Main Camera");
  Shared_PlatformCameraController* follow = cam->add_component<Shared_PlatformCameraController>();
  // Set before the end events are triggered, because this test covers the branch they take for a
  // special event.
  r.c->specialEvent = true;
  r.c->TriggerGameEndEvents();
  EXPECT_TRUE(r.c->disableJumping);
  EXPECT_TRUE(follow->stop);
  // Play runs and the player stands on the ground, so disableJumping is the one thing left that
  // can refuse the tap.
  Shared_PlatformerGameManager::startGame = true;
  r.t.step(5);
  r.tap();
  EXPECT_FALSE(r.c->jumping);
  Shared_PlatformerGameManager::startGame = false;
}

// Each case gives extra controller fields and the position at which the camera comes to rest,
// starting from (0, 3, -7) with the target at x 10 and an offset of (1, 2, 0). Both following
// cases end at z -10 although the camera starts at -7, while the stopped camera keeps its -7.
TEST(PlatformCamera, FollowsInStepsOrFramesAndKeepsIgnoredAxesAndStops) {
  struct Case {
    const char* fields;
    Vec3 settled;
  };
  // Per-frame mode adds the offset twice: target + offset x (1 + 1 / (0.02 x 4)).
  for (const Case c : {Case{R"("useUpdate": true)", {10 + 1 + 12.5f, 2 + 25.0f, -10}},
                       Case{R"("ignoreY": true)", {11, 3, -10}}, Case{R"("stop": true)", {0, 3, -7}}}) {
    TestApp t({.types = {register_game_types}});
    t.add_scene("S", std::string(R"({"format": 1, "objects": [
      {"id": 1, "name": "Target", "transform": {"p": [10, 0, 0]}},
      {"id": 2, "name": "Cam", "transform": {"p": [0, 3, -7]}, "components": [
        {"id": 3, "type": "Shared_PlatformCameraController", "fields": {"target": {"ref": 1}, "offSet": [1, 2, 0], )") + c.fields + "}}]}]}");
    ASSERT_TRUE(t.load("S").ok);
    // The camera approaches its goal gradually, so it gets 20 s to come within the tolerance.
    t.run_seconds(20);
    const Vec3 p = t.world().find_by_name("Cam")->transform().position();
    EXPECT_NEAR(p.x, c.settled.x, 1e-2) << c.fields;
    EXPECT_NEAR(p.y, c.settled.y, 1e-2) << c.fields;
    EXPECT_NEAR(p.z, c.settled.z, 1e-4) << c.fields;
  }
}

namespace {

// Builds a scene with a weightless monster at the origin and count rope ends at x -6, -12 and so
// on, all at height 2. Rope objects take ids from 100 and their bodies from 200, so count must
// stay at 100 or less to keep the ids unique. A count of 0 gives a valid scene with an empty rope
// list.
std::string ropes(int count) {
  std::string s = R"({"format": 1, "objects": [
  {"id": 1, "name": "Monster", "tag": "Player", "transform": {"p": [0, 0, 0]}, "components": [
    {"id": 2, "type": "RigidBody", "fields": {"gravity_scale": 0}}, {"id": 3, "type": "CircleCollider", "fields": {"radius": 0.5}}]},
  {"id": 4, "name": "MonsterIdle", "parent": 1},
  {"id": 5, "name": "MonsterRolling", "parent": 1, "active": false},
  {"id": 6, "name": "RopeSwing", "components": [{"id": 7, "type": "AudioSource"},
    {"id": 8, "type": "Shared_RopeSwingController", "fields": {"monsterReference": {"ref": 1}, "idleMonsterReference": {"ref": 4},
      "rollingMonsterReference": {"ref": 5}, "hingeOffset": [0, -1, 0], "spawnedRopesEnd": [)";
  for (int i = 0; i < count; ++i) s += (i ? ", " : "") + std::string(R"({"ref": )") + std::to_string(100 + i) + "}";
  s += "]}}]}";
  // Every rope object starts with a comma because it follows the RopeSwing object in the list.
  for (int i = 0; i < count; ++i)
    s += R"(, {"id": )" + std::to_string(100 + i) + R"(, "name": "RopeEnd)" + std::to_string(i) + R"(", "transform": {"p": [)" +
         std::to_string(-6 * (i + 1)) + R"(, 2, 0]}, "components": [{"id": )" + std::to_string(200 + i) +
         R"(, "type": "RigidBody", "fields": {"body_type": "Kinematic"}}]})";
  return s + "]}";
}

struct Swing {
  TestApp t{{.types = {register_game_types}}};
  Shared_RopeSwingController* s = nullptr;
  explicit Swing(int count) {
    t.add_scene("S", ropes(count));
    EXPECT_TRUE(t.load("S").ok);
    s = t.world().find_first<Shared_RopeSwingController>();
    // GameEnded is static, so a value left by an earlier test would make the controller ignore
    // taps.
    Shared_PlatformerGameManager::GameEnded = false;
  }
  void tap() {
    t.pointer_down({10, 10});
    t.step(1);
    t.pointer_up();
  }
};

}  // namespace

TEST(RopeSwing, LeapsAlongTheArcAndHangsFromAHingeOnTheNextRope) {
  Swing w(2);
  // The tap lands at about 1.02 s, still inside the 1.1 s wait; the further 0.2 s carry the next
  // one to about 1.23 s.
  w.t.run_seconds(1.0);
  w.tap();  // within 1.1 s of the start: ignored
  EXPECT_FALSE(w.s->jumpingToRope);
  w.t.run_seconds(0.2);
  w.tap();
  ASSERT_TRUE(w.s->jumpingToRope);
  RigidBody* body = w.s->rigidBody.get();
  // The body is kinematic during the leap, so the arc and not the physics decides its path.
  EXPECT_TRUE(body->is_kinematic());
  EXPECT_FALSE(w.t.world().find_by_name("MonsterIdle"));
  // The leap runs from (0, 0) to the rope end plus hingeOffset, (-6, 2 - 1) = (-6, 1). Halfway
  // lies (-3, 0.5), and the arc's middle point is raised 7 above that.
  EXPECT_NEAR(w.s->midPos.x, -3.0f, 1e-3);
  EXPECT_NEAR(w.s->midPos.y, 0.5f + 7.0f, 1e-3);
  w.t.run_seconds(0.8);
  EXPECT_FALSE(w.s->jumpingToRope);
  HingeJoint* h = body->object()->get_component<HingeJoint>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->connected_body(), w.t.world().find_by_name("RopeEnd0")->get_component<RigidBody>());
  // The anchor mirrors hingeOffset: the monster hangs 1 below the rope end, so the joint sits 1
  // above its centre.
  EXPECT_EQ(h->anchor(), (Vec2{0, 1}));
  EXPECT_EQ(h->connected_anchor(), (Vec2{0, -0.55f}));
  EXPECT_TRUE(h->use_limits());
  EXPECT_EQ(h->lower_angle(), -30.0f);
  EXPECT_EQ(h->upper_angle(), -20.0f);
  // Dynamic again after landing, since a kinematic body would not swing on the hinge.
  EXPECT_TRUE(body->is_dynamic());
  // The rope just reached leaves the list, and the second one remains as the next target.
  EXPECT_EQ(w.s->spawnedRopesEnd.size(), 1u);
  EXPECT_TRUE(w.s->passedFirstRope);
  EXPECT_TRUE(w.t.world().find_by_name("MonsterIdle"));
}

TEST(RopeSwing, PickupsBetweenRopesAreLoggedAndTheLastRopeLeavesNoTarget) {
  Swing w(1);
  w.t.run_seconds(1.2);
  w.s->ItemPickUpEvent();
  w.tap();
  w.t.run_seconds(0.8);
  EXPECT_EQ(w.t.log().count("Pickup"), 1);
  EXPECT_EQ(w.s->nextRopeEnd.get(), nullptr);
  // Another 1.2 s is longer than the start's 1.1 s wait, so the refusal below comes from the
  // missing target and not from the delay.
  w.t.run_seconds(1.2);
  w.tap();  // no rope ahead: ignored
  EXPECT_FALSE(w.s->jumpingToRope);
  // A bare transform is enough as a target here, because the test ends before the leap would land
  // and need a body to hinge to.
  Transform* more = &w.t.world().create_object("RopeEndLate")->transform();
  w.s->AddNextRope(more);
  EXPECT_EQ(w.s->nextRopeEnd.get(), more);
  Shared_PlatformerGameManager::GameEnded = true;
  w.tap();  // after the win: ignored
  EXPECT_FALSE(w.s->jumpingToRope);
  Shared_PlatformerGameManager::GameEnded = false;
  // The same tap works once the flag is cleared, which shows that GameEnded alone had blocked it.
  w.tap();
  EXPECT_TRUE(w.s->jumpingToRope);
}

TEST(RopeSwing, EmptyListAtTheStartIgnoresTaps) {
  Swing w(0);
  // Past the 1.1 s wait, so the empty list is what makes the tap do nothing.
  w.t.run_seconds(1.5);
  w.tap();
  EXPECT_FALSE(w.s->jumpingToRope);
}
