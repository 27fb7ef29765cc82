// The platform spawner: the spawn test on the camera's absolute x, placement and covered distance,
// the three-pickup rule, the garbage limit and the vanishing of items at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/game_registry.h"
#include "minigames/kits/effects/Shared_LetterVanish.h"
#include "minigames/kits/effects/Shared_PickableItem.h"
#include "minigames/kits/platformer/Shared_ObstacleObject.h"
#include "minigames/kits/platformer/Shared_PlatformSpawner.h"
#include "support/probes.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// spawnerFields is pasted in front of the fixed fields and so must end with a comma. The platform,
// pickup and obstacle templates are inactive objects of the scene itself, which keeps them out of
// play while the spawner copies them. The probe writes "spawn.Foo" to the journal for each
// OnPlatformSpawn event.
std::string scene(const std::string& spawnerFields, float cameraX) {
  return R"({"format": 1, "objects": [
  {"id": 1, "name": "MainCamera", "tag": "MainCamera", "transform": {"p": [)" + std::to_string(cameraX) + R"(, 0, -10]}, "components": [
    {"id": 2, "type": "Camera", "fields": {"orthographic_size": 5}}]},
  {"id": 3, "name": "Platforms"},
  {"id": 10, "name": "PlatformTemplate", "active": false, "components": [
    {"id": 11, "type": "Shared_Platform", "fields": {"spawnHeight": -3, "coverDistance": 8}}]},
  {"id": 20, "name": "LetterPickup", "active": false, "components": [
    {"id": 21, "type": "SpriteRenderer"},
    {"id": 22, "type": "BoxCollider", "fields": {"size": [1, 1], "is_trigger": true}},
    {"id": 23, "type": "Shared_PickableItem"},
    {"id": 24, "type": "Shared_LetterVanish"}]},
  {"id": 30, "name": "Rock", "active": false, "components": [{"id": 31, "type": "Shared_ObstacleObject"}]},
  {"id": 40, "name": "Journal", "components": [{"id": 41, "type": "Probe", "fields": {"label": "spawn", "log_updates": false}}]},
  {"id": 50, "name": "PlatformSpawner", "components": [
    {"id": 51, "type": "Shared_PlatformSpawner", "fields": {)" + spawnerFields + R"(
      "platformPrefabs": [{"ref": 10}], "platformContainer": {"ref": 3}, "pickableItemPrefab": {"ref": 20},
      "obstaclePrefabs": [{"ref": 30}], "OnPlatformSpawn": [{"target": {"ref": 41}, "method": "Foo"}]}}]}]})";
}

struct Level {
  TestApp t{{.types = {register_game_types, probes::register_probes}}};
  Shared_PlatformSpawner* s = nullptr;
  Level(const std::string& fields, float cameraX) {
    t.add_scene("S", scene(fields, cameraX));
    EXPECT_TRUE(t.load("S").ok);
    s = t.world().find_first<Shared_PlatformSpawner>();
  }
  std::vector<Transform*> platforms() { return t.world().find_by_name("Platforms")->transform().children(); }
};

}  // namespace

TEST(PlatformSpawner, SpawnsOnePlatformOnceTheCameraIsMoreThanTheThresholdAway) {
  struct Case {
    float cameraX;
    bool inverse;
    int spawned;
    float x;
  };
  // The comparison is strict: at exactly 4 nothing spawns, at 4.01 one platform does. It is placed
  // 19 from the origin, on the negative side unless inverseDirection is set.
  for (const Case c : {Case{-4.0f, false, 0, 0}, Case{-4.01f, false, 1, -19}, Case{4.01f, true, 1, 19}}) {
    Level l(std::string(R"("doNotSpawnItems": true, "inverseDirection": )") + (c.inverse ? "true," : "false,"), c.cameraX);
    l.t.step(1);
    ASSERT_EQ(static_cast<int>(l.platforms().size()), c.spawned) << c.cameraX;
    if (c.spawned == 0) continue;
    const Vec3 p = l.platforms()[0]->local_position();
    EXPECT_FLOAT_EQ(p.x, c.x);
    EXPECT_FLOAT_EQ(p.y, -3.0f);
    // The covered distance grows by the template's coverDistance after placement: 19 + 8 = 27.
    EXPECT_FLOAT_EQ(l.s->GetCoveredDistance(), 27.0f);
    // The template is inactive, so the spawner has to activate the copy.
    EXPECT_TRUE(l.platforms()[0]->object()->active_self());
    EXPECT_EQ(std::count(probes::journal().begin(), probes::journal().end(), "spawn.Foo"), 1);
    // The journal is shared by the whole process; without this the next case would count this
    // case's event too.
    probes::journal().clear();
  }
}

TEST(PlatformSpawner, FirstThreeItemsArePickupsThenObstaclesAndTheGarbageKeepsFour) {
  // Every platform gets an item, and a good-item chance of 0 means that the pickups can come only
  // from the rule for the first three. Five platforms cover 19 + 5 x 8 = 59, far below the
  // threshold of 1000, so the camera can stay at 0 and still cause a spawn on each frame.
  Level l(R"("itemSpawnChance": 1, "goodItemSpawnChance": 0, "coverThreshHold": 1000,)", 0);
  l.t.step(5);  // one platform per frame
  // The first of five is gone with the sweep.
  ASSERT_EQ(l.platforms().size(), 4u);
  EXPECT_EQ(l.s->spawnCorrect, 3);
  std::vector<Transform*> ps = l.platforms();
  for (int i = 0; i < 4; ++i) {
    // The platform template has no children of its own, so child 0 is the spawned item.
    Object* item = ps[static_cast<size_t>(i)]->child(0)->object();
    const bool pickup = i < 2;  // platforms 2 and 3 of the five survive with pickups
    EXPECT_EQ(item->get_component<Shared_PickableItem>() != nullptr, pickup) << i;
    if (pickup) {
      EXPECT_TRUE(item->get_component<Shared_PickableItem>()->isPlatformer);
    }
    EXPECT_EQ(item->get_component<Shared_ObstacleObject>() != nullptr, !pickup) << i;
  }
}

TEST(PlatformSpawner, HiddenItemsFadeAndGoAndLaterOnesVanishAtOnceUntilTheNextScene) {
  // A good-item chance of 1 makes each item a pickup, the template that carries the vanishing
  // component.
  Level l(R"("itemSpawnChance": 1, "goodItemSpawnChance": 1,)", -4.01f);
  l.t.step(1);
  Object* first = l.platforms()[0]->child(0)->object();
  l.s->HideAllSpawnedItems();
  // The collider goes off at once, before the fade, so a fading letter can no longer be touched.
  EXPECT_FALSE(first->get_component<BoxCollider>()->enabled());
  l.t.step(1);
  // The alpha falls by 2.5 per second, which is about 0.042 in one frame.
  EXPECT_NEAR(first->get_component<SpriteRenderer>()->color.a, 1.0f - 2.5f / 60.0f, 1e-5);
  // Called directly, because the camera has not moved far enough to cause a second spawn.
  l.s->SpawnPlatform();
  Object* later = l.platforms()[1]->child(0)->object();
  EXPECT_TRUE(later->get_component<Shared_LetterVanish>()->hide);
  // The item is destroyed below; the handle then yields null, where the raw pointer would dangle.
  Handle<Object> h(first);
  // The item outlives its fade of 0.4 s: it still exists about 2.92 s after hiding and is gone by
  // 3.07 s.
  l.t.run_seconds(2.9);
  EXPECT_NE(h.get(), nullptr);
  l.t.run_seconds(0.15);
  EXPECT_EQ(h.get(), nullptr);
  // hideAll is static and survives the old world, so it has to be cleared for the new scene or its
  // items would vanish on arrival.
  ASSERT_TRUE(l.t.load("S").ok);
  l.t.step(1);
  EXPECT_FALSE(Shared_PlatformSpawner::hideAll);
}

TEST(PlatformSpawner, WithoutATemplateLogsOnceAndSpawnsNothing) {
  TestApp t({.types = {register_game_types}});
  // At x -30 the camera is well past the spawn threshold, so all three frames want a platform, yet
  // the message appears once.
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 1, "name": "MainCamera", "tag": "MainCamera", "transform": {"p": [-30, 0, -10]}, "components": [{"id": 2, "type": "Camera"}]},
    {"id": 3, "name": "PlatformSpawner", "components": [{"id": 4, "type": "Shared_PlatformSpawner"}]}]})");
  ASSERT_TRUE(t.load("S").ok);
  t.step(3);
  EXPECT_EQ(t.log().count("Shared_PlatformSpawner: no platform template"), 1);
}
