// The platformer kit's manager, pickups and obstacles: the count and the single win, the start of
// play, the hive report, the obstacle reactions and the touches that reach the manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/game_registry.h"
#include "minigames/kits/effects/Shared_PickableItem.h"
#include "minigames/kits/platformer/Shared_PlatformController.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"
#include "support/probes.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// The player carries the manager and the controller; "End" and "Pick" journal the events, the hive
// journals nothing but its object is hidden-checked through particleToHiveReference.
std::string scene(const std::string& managerFields) {
  // The pickup, rock and croc stand at x 3, 6 and 9, so the player's unit box at 0 touches none of
  // them until a test moves it. The croc has no collider and is reached through direct calls; its
  // clip sits on a child object. managerFields is pasted before the fixed fields and must be empty
  // or end with a comma.
  return R"({"format": 1, "objects": [
  {"id": 1, "name": "PlatformerPlayer", "tag": "Player", "transform": {"p": [0, 0, 0]}, "components": [
    {"id": 2, "type": "RigidBody", "fields": {"gravity_scale": 0, "freeze_rotation": true}},
    {"id": 3, "type": "BoxCollider", "fields": {"size": [1, 1]}},
    {"id": 4, "type": "AudioSource"},
    {"id": 5, "type": "Shared_PlatformController", "fields": {"rigidBody": {"ref": 2}, "starsOverHeadReference": {"ref": 30}}},
    {"id": 6, "type": "Shared_PlatformerGameManager", "fields": {)" + managerFields + R"(
      "particleToHiveReference": {"ref": 40},
      "wrongParticleEffect": {"ref": 50},
      "itemPickEvent": [{"target": {"ref": 11}, "method": "Foo"}],
      "gameEndEvent": [{"target": {"ref": 11}, "method": "Bar"}],
      "pickUpEvent": [{"target": {"ref": 12}, "method": "Foo"}],
      "onInstructionEnds": [{"target": {"ref": 12}, "method": "Bar"}]}}]},
  {"id": 10, "name": "Journal", "components": [
    {"id": 11, "type": "Probe", "fields": {"label": "ev", "log_updates": false}},
    {"id": 12, "type": "Probe", "fields": {"label": "hit", "log_updates": false}}]},
  {"id": 30, "name": "StarsOverHead", "active": false},
  {"id": 40, "name": "ParticleToHive"},
  {"id": 50, "name": "WrongEffect"},
  {"id": 60, "name": "Pickup", "transform": {"p": [3, 0, 0]}, "components": [
    {"id": 61, "type": "BoxCollider", "fields": {"size": [1, 1], "is_trigger": true}},
    {"id": 62, "type": "Shared_PickableItem", "fields": {"isPlatformer": true}}]},
  {"id": 70, "name": "Rock", "transform": {"p": [6, 0, 0]}, "components": [
    {"id": 71, "type": "BoxCollider", "fields": {"size": [1, 1], "is_trigger": true}},
    {"id": 72, "type": "Shared_ObstacleObject"}]},
  {"id": 90, "name": "Music", "components": [
    {"id": 91, "type": "AudioSource", "fields": {"clip": {"asset": "Sfx/Loop"}, "loop": true, "play_on_awake": true}},
    {"id": 92, "type": "MusicLoopManager"}]},
  {"id": 80, "name": "Croc", "transform": {"p": [9, 0, 0]}, "components": [
    {"id": 81, "type": "Shared_ObstacleObject"}]},
  {"id": 82, "name": "CrocClip", "parent": 80, "components": [
    {"id": 83, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Fx/Croc"}, "sequence": "Crocodile_idle"}}]}]})";
}

// Loads the scene but runs no frame, so a test can look at the state before the manager's first
// update. The clip and the sound are registered before the scene that refers to them.
struct Kit {
  TestApp t{{.types = {register_game_types, probes::register_probes}}};
  Shared_PlatformerGameManager* m = nullptr;
  explicit Kit(const std::string& fields = "") {
    t.add_resource("Fx/Croc", "vector",
                   R"({"frame_count": 40, "sequences": [{"name": "Crocodile_idle", "first": 1, "last": 10}, {"name": "mouth open", "first": 11, "last": 40}]})");
    t.add_resource("Sfx/Loop", "audio", R"({"length": 2})");
    t.add_scene("S", scene(fields));
    EXPECT_TRUE(t.load("S").ok);
    m = t.world().find_first<Shared_PlatformerGameManager>();
  }
  // Gives null for an object that is destroyed or inactive, so a test that hides something must
  // fetch its pointer beforehand.
  Object* obj(const std::string& n) { return t.world().find_by_name(n); }
  // Hidden objects are not found by name.
  Object* stars() { return t.world().find_first<Shared_PlatformController>()->starsOverHeadReference.get(); }
  // A fresh pickup each time (the scene's own one is destroyed by the first).
  Object* pickup() { return t.world().instantiate(*obj("Pickup"), InstantiateOptions::at({3, 0, 0})); }
  int count(const std::string& s) const { return static_cast<int>(std::count(probes::journal().begin(), probes::journal().end(), s)); }
};

}  // namespace

TEST(PlatformerManager, WinsOnThePickupThatPassesTheThresholdOnceAndKeepsCounting) {
  Kit k;
  k.t.step(1);
  ASSERT_TRUE(Shared_PlatformerGameManager::startGame);  // no hub: no instruction, play at once
  EXPECT_EQ(k.count("hit.Bar"), 1);                        // onInstructionEnds on the first frame
  for (int i = 1; i <= 12; ++i) {
    // Clearing in each round lets the comparison below see the events of this one pickup, in their
    // order, without those of the first frame.
    probes::journal().clear();
    k.m->ItemPicketUp(k.pickup());
    // The win comes on the 11th with 10, its gameEndEvent before that pickup's itemPickEvent.
    if (i == 11) {
      EXPECT_EQ(probes::journal(), (std::vector<std::string>{"ev.Bar", "ev.Foo"})) << i;
    } else {
      EXPECT_EQ(probes::journal(), (std::vector<std::string>{"ev.Foo"})) << i;
    }
    EXPECT_EQ(Shared_PlatformerGameManager::GameEnded, i >= 11) << i;
    // The win also stops the looping music, on the same call and before the next frame.
    EXPECT_EQ(k.obj("Music")->get_component<AudioSource>()->is_playing(), i < 11) << i;
    k.t.step(1);
  }
  EXPECT_EQ(k.m->correctItemsPickedUp, 12);
  // The twelfth pickup is past the threshold as well, but the win is not repeated.
  EXPECT_EQ(k.t.log().count("Win"), 1);
}

TEST(PlatformerManager, ClassFlagsAreClearedByTheNextManagersFirstFrame) {
  // Set before the scene loads, to stand for a flag left behind by an earlier game.
  Shared_PlatformerGameManager::GameEnded = true;
  // With a threshold of 0 and no pickups there is still no win, since the count must be greater
  // than the threshold.
  Kit k(R"("correctItemsToPickup": 0,)");
  EXPECT_TRUE(Shared_PlatformerGameManager::GameEnded);
  k.t.step(1);
  EXPECT_FALSE(Shared_PlatformerGameManager::GameEnded);
  EXPECT_TRUE(Shared_PlatformerGameManager::startGame);
}

TEST(PlatformerManager, PickupsOfOneStepGiveOneHiveReportAtTheNextFrame) {
  Kit k;
  k.t.step(1);
  // Fetched now, because the object can no longer be found by name once the report hides it.
  Object* hive = k.obj("ParticleToHive");
  k.m->ItemPicketUp(k.pickup());
  k.m->ItemPicketUp(k.pickup());
  // The request is a flag and not a counter, so two pickups before the next frame merge into one
  // report.
  EXPECT_TRUE(k.m->moveParticle);
  EXPECT_TRUE(hive->active_self());
  k.t.step(1);
  EXPECT_FALSE(k.m->moveParticle);
  EXPECT_FALSE(hive->active_self());
}

TEST(PlatformerManager, PlainObstacleBurstsAndKnocksThePlayerBackOrRaisesTheCustomEvent) {
  for (bool custom : {false, true}) {
    Kit k(custom ? R"("useCustomEventOnPickup": true,)" : "");
    k.t.step(1);
    Object* rock = k.obj("Rock");
    RigidBody* body = k.obj("PlatformerPlayer")->get_component<RigidBody>();
    // Play has already begun and the player may be running, so the knock is measured against this
    // speed and not against zero.
    const float vx0 = body->velocity().x;
    k.m->OnObstacleCollide(rock);
    // The effect object is moved to the rock's position rather than created there.
    EXPECT_EQ(k.obj("WrongEffect")->transform().position().x, 6.0f);
    // Destruction is deferred to the frame step, which is why the rock's pointer may still be read
    // here.
    EXPECT_TRUE(rock->destroy_pending());
    // The custom event replaces the stars and the knock-back; the burst and the rock's removal
    // happen in both cases.
    EXPECT_EQ(k.count("hit.Foo"), custom ? 1 : 0) << custom;
    EXPECT_EQ(k.stars()->active_self(), !custom) << custom;
    k.t.step(1);
    if (!custom) {
      // The push goes towards positive x, against the running direction, and shows in the velocity
      // after a frame.
      EXPECT_GT(body->velocity().x, vx0 + 0.5f);
    }
  }
}

TEST(PlatformerManager, AnimatedObstacleBitesOnceUntilTheIdleComesBackAndStays) {
  Kit k(R"("obstacleAnimated": true,)");
  k.t.step(1);
  Object* croc = k.obj("Croc");
  VectorAnimationPlayer* clip = k.obj("CrocClip")->get_component<VectorAnimationPlayer>();
  k.m->OnObstacleCollide(croc);
  EXPECT_EQ(clip->sequence_name(), "mouth open");
  EXPECT_TRUE(k.m->animationPlaying);
  k.t.run_seconds(0.5);
  // A known frame in the middle of the bite: a restart would jump back to the sequence's first
  // frame, 11, and be noticed.
  clip->set_frame(20);
  k.m->OnObstacleCollide(croc);  // during the bite: no restart
  EXPECT_EQ(clip->frame(), 20);
  // The bite is timed from the first touch, and the second does not extend it: at 0.85 s the mouth
  // is still open, at 0.9 s the idle is back.
  k.t.run_seconds(0.35);
  EXPECT_EQ(clip->sequence_name(), "mouth open");
  k.t.run_seconds(0.05);
  EXPECT_EQ(clip->sequence_name(), "Crocodile_idle");
  EXPECT_FALSE(k.m->animationPlaying);
  // Unlike a plain obstacle, an animated one stays in the scene and can bite again.
  EXPECT_FALSE(croc->destroy_pending());
  EXPECT_TRUE(k.stars()->active_self());
}

TEST(PlatformerManager, TouchesReachTheManagerOnlyFromThePlayer) {
  Kit k;
  k.t.step(1);
  Object* player = k.obj("PlatformerPlayer");
  // The player is moved straight onto the pickup, and the steps that follow let the physics report
  // the overlap.
  player->transform().set_position({3, 0, 0});
  k.t.step(2);
  EXPECT_EQ(k.m->correctItemsPickedUp, 1);
  // Without the Player tag the same body overlaps the rock and nothing happens.
  player->set_tag("Untagged");
  player->transform().set_position({6, 0, 0});
  k.t.step(2);
  EXPECT_FALSE(k.obj("Rock")->destroy_pending());
  player->set_tag("Player");
  // The player leaves the rock before any frame runs with the tag restored, so that the next visit
  // is a fresh contact.
  player->transform().set_position({0, 0, 0});
  k.t.step(2);
  player->transform().set_position({6, 0, 0});
  k.t.step(2);
  // A plain obstacle is destroyed by the touch, so the name lookup finds nothing.
  EXPECT_EQ(k.obj("Rock"), nullptr);
}

TEST(PickableItem, SetupChoosesAVariationAndKeepsItsLookWithoutOne) {
  TestApp t({.types = {register_game_types}});
  t.add_resource("Art/A", "sprite", R"({"size": [10, 10]})");
  t.add_resource("Art/B", "sprite", R"({"size": [10, 10]})");
  t.add_resource("Sfx/A", "audio", R"({"length": 1})");
  // The item has two sprites but one sound, so index 1 is valid for the first list and out of
  // range for the second. The bare item has neither list nor a renderer.
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 1, "name": "Item", "components": [{"id": 2, "type": "SpriteRenderer"},
      {"id": 3, "type": "Shared_PickableItem", "fields": {"letterSprite": {"ref": 2},
        "letterSprites": [{"asset": "Art/A"}, {"asset": "Art/B"}], "letterCorrespondingSFX": [{"asset": "Sfx/A"}]}}]},
    {"id": 4, "name": "Bare", "components": [{"id": 5, "type": "Shared_PickableItem", "fields": {"autoSetup": true}}]}]})");
  ASSERT_TRUE(t.load("S").ok);
  Shared_PickableItem* p = t.world().find_by_name("Item")->get_component<Shared_PickableItem>();
  SpriteRenderer* r = p->object()->get_component<SpriteRenderer>();
  // An incorrect item takes no sprite, even though index 0 exists.
  p->SetupItem(0, false);
  EXPECT_FALSE(p->correct);
  EXPECT_EQ(r->sprite, nullptr);
  p->SetupItem(1, true);  // beyond the sounds: the sprite, and no sound
  EXPECT_EQ(r->sprite, p->letterSprites[1]);
  EXPECT_EQ(p->correspondingSFX, nullptr);
  p->SetupItem(0, true);
  EXPECT_EQ(p->correspondingSFX, p->letterCorrespondingSFX[0]);
  // The count follows the sprites, 2, and not the shorter list of sounds.
  EXPECT_EQ(p->GetVariationCount(), 2);
  t.step(1);  // the bare item's autoSetup draws from nothing and keeps its look
  EXPECT_TRUE(t.world().find_by_name("Bare")->get_component<Shared_PickableItem>()->correct);
}
