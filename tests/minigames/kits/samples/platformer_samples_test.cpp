// The platformer family's prototypes and sample drivers: the Space-key rope leap, the hand switch,
// the log trigger's message and the hive driver's flights.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "minigames/kits/hive/Hive.h"
#include "minigames/kits/platformer/Shared_SlicedPlatformSpawner.h"
#include "minigames/kits/samples/PlatformerPrototypes.h"
#include "minigames/kits/samples/PlatformerSampleDrivers.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// Two static rope ends ahead of a body without gravity.
const char* kRopes = R"({"format": 1, "objects": [
  {"id": 1, "name": "Monster", "transform": {"p": [0, 0, 0]}, "components": [
    {"id": 2, "type": "RigidBody", "fields": {"gravity_scale": 0}},
    {"id": 3, "type": "BoxCollider", "fields": {"size": [1, 1]}},
    {"id": 4, "type": "TestJumpToRope", "fields": {"rigidBody": {"ref": 2}, "ropeEnd": {"ref": 10}, "nextRope": {"ref": 20}}}]},
  {"id": 10, "name": "RopeEnd1", "transform": {"p": [6, 2, 0]}, "components": [{"id": 11, "type": "RigidBody", "fields": {"body_type": "Static"}}]},
  {"id": 20, "name": "RopeEnd2", "transform": {"p": [12, 2, 0]}, "components": [{"id": 21, "type": "RigidBody", "fields": {"body_type": "Static"}}]}]})";

}  // namespace

// Walks through a whole cycle: leap, hang, refused leap, second leap. The rise is measured from
// the middle of the path, so with the body at height 0 and the rope end at 2 the apex control
// point is 1 + 3 = 4.
TEST(TestJumpToRope, SpaceLeapsInThreeQuartersOfASecondHangsAndAimsAtTheNextRope) {
  TestApp t({.types = {register_game_types}});
  t.add_scene("S", kRopes);
  ASSERT_TRUE(t.load("S").ok);
  TestJumpToRope* j = t.world().find_first<TestJumpToRope>();
  RigidBody* body = j->rigidBody.get();
  t.step(1);
  // The key is held over a single step, so one press is seen by exactly one frame.
  t.key("space", true);
  t.step(1);
  t.key("space", false);
  ASSERT_TRUE(j->jumping);
  // While leaping, the body is kinematic and follows the computed path; it becomes dynamic again
  // on landing, so that it can swing.
  EXPECT_EQ(body->body_type(), BodyType::Kinematic);
  // Resting body: the apex rise is clamped up to 3.
  EXPECT_NEAR(j->midPos.y, 1.0f + 3.0f, 1e-4);
  // The clock starts after the frame that began the leap, which the tolerance of 0.04 s covers.
  // The limit of 2 s in the loop keeps a leap that never ends from hanging the test.
  const double t0 = Time::now_d();
  while (j->jumping && Time::now_d() - t0 < 2) t.step(1);
  EXPECT_NEAR(Time::now_d() - t0, 0.75, 0.04);
  // The scene gives the monster no hinge, so finding one shows that the landing attached it.
  HingeJoint* h = body->object()->get_component<HingeJoint>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(body->body_type(), BodyType::Dynamic);
  EXPECT_TRUE(j->hanging);
  // Once attached, the target moves on to the next rope, ready for the following leap.
  EXPECT_EQ(j->ropeEnd.get()->object()->name(), "RopeEnd2");
  // Hanging still: no new leap until it swings back at -1 or faster.
  body->set_velocity({0, 0});
  // At speed 0 the press must be ignored, because the swing back has not reached -1.
  t.key("space", true);
  t.step(1);
  t.key("space", false);
  EXPECT_FALSE(j->jumping);
  // A connected hinge would alter the speed during the step, before the leap condition could be
  // tested with a known value.
  h->set_enabled(false);  // free of the rope, the speed stays as set
  body->set_velocity({-1.5f, 0});
  // -1.5 is beyond the limit of -1, so the same key press that was refused above now starts a
  // leap.
  t.key("space", true);
  t.step(1);
  t.key("space", false);
  EXPECT_TRUE(j->jumping);
}

// Both hands have their own renderer and an inactive replacement object, so one touch has four
// visible effects to check.
TEST(TestHandSwitch, FirstTouchSwapsTheMaterialsAndShowsTheReplacementsOnce) {
  TestApp t({.types = {register_game_types}});
  // Registered before the load because the scene refers to the material by name.
  t.add_resource("Mat/Cutout", "material", R"({"shader": "Sprite"})");
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 1, "name": "Switch", "components": [{"id": 2, "type": "TestHandSwitch", "fields": {
      "leftHand": {"ref": 11}, "rightHand": {"ref": 21}, "cutoutMaterial": {"asset": "Mat/Cutout"},
      "leftHandReplacement": {"ref": 30}, "rightHandReplacement": {"ref": 40}}}]},
    {"id": 10, "name": "LeftHand", "components": [{"id": 11, "type": "SpriteRenderer"}]},
    {"id": 20, "name": "RightHand", "components": [{"id": 21, "type": "SpriteRenderer"}]},
    {"id": 30, "name": "LeftNew", "active": false},
    {"id": 40, "name": "RightNew", "active": false}]})");
  ASSERT_TRUE(t.load("S").ok);
  TestHandSwitch* s = t.world().find_first<TestHandSwitch>();
  // Several frames without a touch show that time alone does not trigger the switch.
  t.step(5);
  EXPECT_FALSE(s->leftHandReplacement.get()->active_self());
  t.pointer_down({5, 5});
  t.step(1);
  t.pointer_up();
  EXPECT_TRUE(s->switched);
  // The shared material is compared with the field itself, so the hand must use that very asset.
  EXPECT_EQ(s->leftHand.get()->shared_material(), s->cutoutMaterial);
  EXPECT_EQ(s->rightHand.get()->shared_material(), s->cutoutMaterial);
  EXPECT_TRUE(s->leftHandReplacement.get()->active_self());
  EXPECT_TRUE(s->rightHandReplacement.get()->active_self());
}

// The spawner has no prefabs here, since only the action that the driver hands to it matters. The
// log is made by hand and passed to that action.
TEST(KitSampleLogTrigger, EveryNewLogReportsItsEntryByName) {
  TestApp t({.types = {register_game_types}});
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 1, "name": "LogSpawner", "components": [{"id": 2, "type": "Shared_SlicedPlatformSpawner"}]},
    {"id": 3, "name": "Driver", "components": [{"id": 4, "type": "KitSampleLogTrigger"}]}]})");
  ASSERT_TRUE(t.load("S").ok);
  // The driver installs its action in this frame; the check below guards the call, as invoking an
  // empty function would throw.
  t.step(1);
  Shared_SlicedPlatformSpawner* s = t.world().find_first<Shared_SlicedPlatformSpawner>();
  ASSERT_TRUE(s->onTriggerEnterEvent);
  Object* log = t.world().create_object("Log(Clone)");
  s->onTriggerEnterEvent(log);
  // An exact count catches a message that is missing as well as one logged twice.
  EXPECT_EQ(t.log().count("Log entered Log(Clone)"), 1);
}

// The particle in the scene is an inactive template. The search skips it, so whatever it finds is
// the clone in flight.
TEST(KitSampleHiveDriver, PickupsFlyAFlagParticleFromThePlayer) {
  TestApp t({.types = {register_game_types}});
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 1, "name": "Player", "transform": {"p": [3, -1, 0]}},
    {"id": 2, "name": "Hive", "transform": {"p": [8, 4, 0]}},
    {"id": 3, "name": "FlagParticle", "active": false, "components": [{"id": 4, "type": "FlagParticleToHive"}]},
    {"id": 5, "name": "HiveDriver", "components": [{"id": 6, "type": "KitSampleHiveDriver", "fields": {
      "player": {"ref": 1}, "flagParticle": {"ref": 3}}}]}]})");
  ASSERT_TRUE(t.load("S").ok);
  t.step(1);
  // Reports a pickup directly, so no item or collision is needed.
  t.world().find_first<KitSampleHiveDriver>()->OnItemPicked();
  FlagParticleToHive* f = t.world().find_first<FlagParticleToHive>();
  ASSERT_NE(f, nullptr);
  // Read before any further step, while the clone is still at the player's position.
  EXPECT_EQ(f->transform().position(), (Vec3{3, -1, 0}));
  t.run_seconds(0.2);
  // The player is at x 3 and the hive at 8, so passing 3.5 shows movement in the right direction
  // without fixing the flight's curve.
  EXPECT_GT(f->transform().position().x, 3.5f);  // on its way to the hive
  // 1.4 s after the pickup the flight is over and the clone destroyed. The pointer taken earlier
  // is no longer valid, so the world is searched again.
  t.run_seconds(1.2);
  EXPECT_EQ(t.world().find_first<FlagParticleToHive>(), nullptr);  // popped at the hive
}
