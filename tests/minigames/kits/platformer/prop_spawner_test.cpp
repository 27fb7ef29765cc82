// The level's extras: props on demand at the covered distance, birds near the player and random
// floating objects on a timer.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/game_registry.h"
#include "minigames/kits/effects/Shared_FloatMotion.h"
#include "minigames/kits/effects/Shared_PickableItem.h"
#include "minigames/kits/platformer/Shared_PlatformSpawner.h"
#include "minigames/kits/platformer/Shared_PropSpawner.h"
#include "minigames/kits/platformer/Shared_RandomObjectStreamer.h"
#include "support/test_app.h"

using namespace eng;

// Four identical combinations are spent one per call, and a call after the last one must add
// nothing. The prefabs stay inactive in the scene, so what hangs under the spawner can only be its
// own clones.
TEST(PropSpawner, SpawnsEachCombinationAtTheCoveredDistanceThenOnlyReshuffles) {
  TestApp t({.types = {register_game_types}});
  std::string combos;
  // The separator is written from the second entry on, which keeps the spliced list valid JSON.
  for (int i = 0; i < 4; ++i)
    combos += std::string(i ? ", " : "") + R"({"combinations": [{"prefab": {"ref": 10}, "positionOffset": [1, 0.5], "spawnPickableItem": true, "itemSpawnOffset": [0, 2]}]})";
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 1, "name": "PlatformSpawner", "components": [{"id": 2, "type": "Shared_PlatformSpawner", "fields": {"coveredDistance": 30}}]},
    {"id": 10, "name": "Bush", "active": false, "components": [{"id": 11, "type": "Shared_PlatformProp", "fields": {"spawnHeight": -2}}]},
    {"id": 20, "name": "LetterPickup", "active": false, "components": [{"id": 21, "type": "Shared_PickableItem"}]},
    {"id": 30, "name": "PropSpawner", "components": [{"id": 31, "type": "Shared_PropSpawner", "fields": {
      "spawnEveryCall": true, "destroyAfter20Seconds": true, "itemPrefab": {"ref": 20}, "combinationProps": [)" + combos + "]}}]}]}");
  ASSERT_TRUE(t.load("S").ok);
  t.step(1);
  Shared_PropSpawner* p = t.world().find_first<Shared_PropSpawner>();
  Transform& holder = p->transform();
  for (int call = 1; call <= 5; ++call) {
    // Calls 1 to 4 each add one prop under the spawner. The fifth finds the list used up, so the
    // count stays at min(5, 4) = 4 and index is back at 0.
    p->SpawnProps();
    EXPECT_EQ(holder.child_count(), std::min(call, 4)) << call;
  }
  EXPECT_EQ(p->index, 0);
  for (Transform* prop : holder.children()) {
    // x is coveredDistance 30 plus the offset 1, and y is spawnHeight -2 plus the offset 0.5. The
    // pickup then sits itemSpawnOffset 2 above the prop: -1.5 + 2 = 0.5.
    EXPECT_FLOAT_EQ(prop->position().x, 31.0f);
    EXPECT_FLOAT_EQ(prop->position().y, -1.5f);
    ASSERT_EQ(prop->child_count(), 1);
    EXPECT_FLOAT_EQ(prop->child(0)->position().y, 0.5f);
    EXPECT_TRUE(prop->child(0)->object()->get_component<Shared_PickableItem>()->correct);
  }
  // All props were made in the same frame, so they expire together. The two runs, 19.9 s and then
  // 20.1 s in total, bracket the twenty-second lifetime.
  t.run_seconds(19.9);
  EXPECT_EQ(holder.child_count(), 4);
  t.run_seconds(0.2);
  EXPECT_EQ(holder.child_count(), 0);
}

// Spawn chance 1 takes the luck out of each try, so the bird count depends on time alone.
TEST(BirdSpawner, TriesEveryTwoSecondsFromTwoAndMirrorsTheBird) {
  TestApp t({.types = {register_game_types}});
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 1, "name": "Player", "transform": {"p": [-5, 1, 3]}},
    {"id": 2, "name": "Sky"},
    {"id": 3, "name": "BirdSpawner", "parent": 2, "components": [{"id": 4, "type": "PlatformerBirdSpawner", "fields": {
      "birdPrefab": {"ref": 5}, "playerReference": {"ref": 1}, "spawnPosOffset": [-10, 2], "spawnChance": 1, "reverseScale": true}}]},
    {"id": 5, "name": "Bird", "active": false, "transform": {"s": [2, 3, 1]}}]})");
  ASSERT_TRUE(t.load("S").ok);
  // Birds are added to the spawner's parent, not to the spawner. Child 0 is therefore the spawner
  // itself and child 1 the first bird.
  Transform& sky = t.world().find_by_name("Sky")->transform();
  t.run_seconds(1.95);
  EXPECT_EQ(sky.child_count(), 1);  // the spawner alone
  t.run_seconds(0.1);
  ASSERT_EQ(sky.child_count(), 2);
  const Transform* bird = sky.child(1);
  // The player's position plus the offset gives -5 - 10 = -15 and 1 + 2 = 3. The player's depth of
  // 3 is not carried over; z ends at 0.
  EXPECT_EQ(bird->position(), (Vec3{-15, 3, 0}));
  // reverseScale negates only x, so 2 becomes -2 while y keeps 3. The z scale comes out as 0.
  EXPECT_EQ(bird->local_scale(), (Vec3{-2, 3, 0}));
  // The clock now stands at 3.95 s, just short of the second try at 4 s; the next run takes it to
  // 4.1 s.
  t.run_seconds(1.9);
  EXPECT_EQ(sky.child_count(), 2);
  t.run_seconds(0.15);
  EXPECT_EQ(sky.child_count(), 3);
}

// Equal ends in spawnDelayRange make the random delay a fixed one, so releases can be checked
// against exact times. The first object comes in the first frame, without waiting for the delay.
TEST(RandomObjectStreamer, ReleasesCorrectFloatingPickupsOnATimerThatLiveFortyFiveSeconds) {
  TestApp t({.types = {register_game_types}});
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 1, "name": "From", "transform": {"p": [12, 1, 0]}},
    {"id": 2, "name": "Floaters", "components": [{"id": 3, "type": "Shared_RandomObjectStreamer", "fields": {
      "spawnPosition": {"ref": 1}, "spawnablePrefabs": [{"ref": 4}], "addFloatMotion": true, "spriteLayer": 7, "spawnDelayRange": [2, 2]}}]},
    {"id": 4, "name": "Balloon", "active": false},
    {"id": 5, "name": "Picture", "parent": 4, "components": [{"id": 6, "type": "SpriteRenderer"}]}]})");
  ASSERT_TRUE(t.load("S").ok);
  t.step(1);
  Transform& s = t.world().find_by_name("Floaters")->transform();
  ASSERT_EQ(s.child_count(), 1);
  Object* o = s.child(0)->object();
  // The Balloon prefab has neither of these two components; the streamer adds them to the clone.
  EXPECT_TRUE(o->get_component<Shared_PickableItem>()->correct);
  EXPECT_TRUE(o->get_component<Shared_FloatMotion>()->ignoreGlobalSpeedChange);
  // The renderer sits on the clone's child, so the layer has to reach below the root object.
  EXPECT_EQ(o->get_component_in_children<SpriteRenderer>()->sorting_order(), 7);
  t.run_seconds(2.9);
  EXPECT_EQ(s.child_count(), 1);
  t.run_seconds(0.15);  // 2 x 1.5 s after the first
  EXPECT_EQ(s.child_count(), 2);
  // The object is destroyed during the next run, after which the raw pointer must not be used. The
  // handle reads as null instead.
  Handle<Object> first(o);
  // 2.9 + 0.15 + 42 = 45.05 s, just past the lifetime. The child count would not show this, as
  // further objects are released meanwhile.
  t.run_seconds(42.0);
  EXPECT_EQ(first.get(), nullptr);
}
