// The unicycle: idle with its animation paused until play starts, the flag planted once outside a
// jump, and the stop at the flag.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "game/game_registry.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"
#include "minigames/kits/platformer/UniCycle_Controller.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// The ground's top is at -1 + 0.5 = -0.5, exactly where the unicycle's box ends (-0.25 - 0.25), so
// it starts at rest. Layer 8 matches the mask 256, which is 1 << 8. The flag begins at positive x,
// away from the ride, so planting it visibly moves it.
const char* kRide = R"({"format": 1, "objects": [
  {"id": 1, "name": "Ground", "layer": 8, "transform": {"p": [0, -1, 0]}, "components": [{"id": 2, "type": "BoxCollider", "fields": {"size": [400, 1]}}]},
  {"id": 3, "name": "Unicycle", "tag": "Player", "transform": {"p": [0, -0.25, 0]}, "components": [
    {"id": 4, "type": "RigidBody", "fields": {"freeze_rotation": true}},
    {"id": 5, "type": "BoxCollider", "fields": {"size": [0.5, 0.5]}},
    {"id": 6, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Fx/Ride"}, "play_automatically": false}},
    {"id": 7, "type": "Shared_AnimationPlayer", "fields": {"clip": {"startFrame": 1, "endFrame": 10}}},
    {"id": 8, "type": "UniCycle_Controller", "fields": {"rigidBody": {"ref": 4}, "animationPlayer": {"ref": 7},
      "jumpClip": {"startFrame": 11, "endFrame": 20}, "jumpDuration": 0.5, "jumpForce": 2, "groundLayer": 256,
      "forwardVelocity": 2, "flag": {"ref": 20}, "starsOverHeadReference": {"ref": 30},
      "jumpCurve": {"keys": [[0, 0, 4, 4], [0.5, 1, 0, 0], [1, 0, -4, -4]]}}}]},
  {"id": 20, "name": "Flag", "transform": {"p": [50, 5, 0]}},
  {"id": 30, "name": "StarsOverHead", "active": false},
  {"id": 40, "name": "Music", "components": [
    {"id": 41, "type": "AudioSource", "fields": {"clip": {"asset": "Sfx/Loop"}, "loop": true, "play_on_awake": true}},
    {"id": 42, "type": "MusicLoopManager"}]}]})";

// Loads the ride scene afresh for each test and finds its controller. The pointer belongs to the
// world inside the app, so it is valid only as long as this object is.
struct Ride {
  TestApp t{{.types = {register_game_types}}};
  UniCycle_Controller* u = nullptr;
  Ride() {
    // The scene names both assets, so they are registered before it is loaded.
    t.add_resource("Fx/Ride", "vector", R"({"frame_count": 20})");
    t.add_resource("Sfx/Loop", "audio", R"({"length": 2})");
    t.add_scene("S", kRide);
    EXPECT_TRUE(t.load("S").ok);
    u = t.world().find_first<UniCycle_Controller>();
  }
  // Holds the pointer down for exactly one frame. The release is seen only by the next step the
  // caller makes.
  void tap() {
    t.pointer_down({10, 10});
    t.step(1);
    t.pointer_up();
  }
  // The flag is static and outlives the app, so without this reset a started game would leak into
  // the next test.
  ~Ride() { Shared_PlatformerGameManager::startGame = false; }
};

}  // namespace

// Follows one ride from the paused start through a jump. The end is requested in mid-air on
// purpose, to show that the request is kept until landing.
TEST(UniCycle, WaitsPausedUntilPlayStartsThenRidesAndPlantsTheFlagAfterTheJump) {
  Ride r;
  Shared_PlatformerGameManager::startGame = false;
  r.t.step(30);
  RigidBody* body = r.u->rigidBody.get();
  EXPECT_TRUE(r.u->animationPlayer.get()->pauseAnimation);
  EXPECT_NEAR(body->position().x, 0.0f, 1e-4);
  Shared_PlatformerGameManager::startGame = true;
  r.t.step(30);
  EXPECT_FALSE(r.u->animationPlayer.get()->pauseAnimation);
  // The ride goes towards negative x, so progress is a falling x.
  EXPECT_LT(body->position().x, -0.2f);
  r.tap();
  ASSERT_TRUE(r.u->jumping);
  r.u->TriggerGameEndEvents();
  // Two frames are far less than the jump's 0.5 s, so the unicycle is still in the air. The half
  // second that follows takes it past the landing.
  r.t.step(2);
  EXPECT_FALSE(r.u->flagAdded);  // not during the jump
  r.t.run_seconds(0.5);
  EXPECT_FALSE(r.u->jumping);
  EXPECT_TRUE(r.u->flagAdded);
  // A copy of the position, so the last check compares with the place where the flag was first
  // planted.
  const Vec3 f = r.u->flag.get()->position();
  EXPECT_NEAR(f.y, -1.42f, 1e-5);
  // The flag stands 13 to 15 units ahead in the riding direction. With the body at -3 it would lie
  // between -18 and -16. A range is used because the body rides on after planting.
  EXPECT_LT(f.x, body->position().x - 13.0f);
  EXPECT_GT(f.x, body->position().x - 15.0f);
  r.t.step(10);
  EXPECT_EQ(r.u->flag.get()->position().x, f.x);  // planted once
}

// The hit and the flag are reported by direct calls, so no obstacle or contact is needed in the
// scene.
TEST(UniCycle, StopsAtTheFlagAndShowsStarsOnAHit) {
  Ride r;
  Shared_PlatformerGameManager::startGame = true;
  r.t.step(30);
  r.u->OnObstacleHit();
  EXPECT_TRUE(r.u->starsOverHeadReference.get()->active_self());
  r.u->OnFlagEnter();
  EXPECT_TRUE(r.u->forceStopMotion);
  EXPECT_TRUE(r.u->animationPlayer.get()->pauseAnimation);
  EXPECT_FALSE(r.t.world().find_by_name("Music")->get_component<AudioSource>()->is_playing());
  // One frame lets the stop take effect before the resting place is noted.
  r.t.step(1);
  const float x = r.u->rigidBody.get()->position().x;
  // A tap that would start a jump during the ride must be ignored once the motion is stopped. The
  // small tolerance below allows for the body settling.
  r.tap();
  r.t.step(30);
  EXPECT_FALSE(r.u->jumping);
  EXPECT_NEAR(r.u->rigidBody.get()->position().x, x, 0.05f);
}
