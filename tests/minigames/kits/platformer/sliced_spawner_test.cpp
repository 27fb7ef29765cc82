// The log spawner: stretched logs with their collider, the gap rule, the children's layout and the
// trigger action handed to logs spawned after it is set.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/game_registry.h"
#include "minigames/kits/effects/Behaviours.h"
#include "minigames/kits/platformer/Shared_SlicedPlatformSpawner.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// Builds the scene with the same value as smallest and largest extra length, which makes the
// random stretch exactly that value. The Log prefab is 12 wide, with one child at each end and an
// anchor at -3.
std::string scene(int extra) {
  const std::string e = std::to_string(extra);
  return R"({"format": 1, "objects": [
    {"id": 1, "name": "MainCamera", "tag": "MainCamera", "transform": {"p": [-4.01, 0, -10]}, "components": [{"id": 2, "type": "Camera"}]},
    {"id": 3, "name": "Logs"},
    {"id": 10, "name": "Log", "active": false, "transform": {"p": [0, -2, 0]}, "components": [
      {"id": 11, "type": "SpriteRenderer", "fields": {"draw_mode": "Sliced", "size": [12, 1]}},
      {"id": 12, "type": "BoxCollider", "fields": {"size": [12, 1], "is_trigger": true}},
      {"id": 13, "type": "OnTriggerEnterInvoke"}]},
    {"id": 14, "name": "Anchor", "parent": 10, "transform": {"p": [-3, 0, 0]}},
    {"id": 15, "name": "EndL", "parent": 10, "transform": {"p": [-6, 0, 0]}},
    {"id": 16, "name": "EndR", "parent": 10, "transform": {"p": [6, 0, 0]}},
    {"id": 20, "name": "LogSpawner", "components": [{"id": 21, "type": "Shared_SlicedPlatformSpawner", "fields": {
      "minExtraLength": )" + e + R"(, "maxExtraLength": )" + e + R"(, "doNotSpawnItems": true,
      "slicedPlatformPrefabs": [{"ref": 10}], "platformContainer": {"ref": 3}}}]}]})";
}

}  // namespace

// Checks an unstretched log and one stretched by 2, since the layout must hold for both. The
// prefab's own width is 12, so the lengths are 12 and 14.
TEST(SlicedPlatformSpawner, StretchesEachLogAndLaysOutItsChildrenAlongTheEdges) {
  for (int extra : {0, 2}) {
    TestApp t({.types = {register_game_types}});
    t.add_scene("S", scene(extra));
    ASSERT_TRUE(t.load("S").ok);
    // The spawner lays its first log by itself in this frame.
    t.step(1);
    Shared_SlicedPlatformSpawner* s = t.world().find_first<Shared_SlicedPlatformSpawner>();
    Transform& logs = t.world().find_by_name("Logs")->transform();
    ASSERT_EQ(logs.child_count(), 2) << extra;  // the log and its anchor, moved to the container
    Transform* log = logs.child(0);
    ASSERT_NE(log, nullptr);
    const float len = 12.0f + static_cast<float>(extra);
    EXPECT_EQ(log->object()->get_component<SpriteRenderer>()->size.x, len);
    EXPECT_EQ(log->object()->get_component<BoxCollider>()->size().x, len);
    // Half the log's length and the gap of 2 are added to the starting 19: 19 + 6 + 2 = 27 for the
    // plain log and 19 + 7 + 2 = 28 for the stretched one.
    EXPECT_FLOAT_EQ(s->coveredDistance, 19.0f + len * 0.5f + 2.0f);
    // The distance is kept as a positive number while the logs are laid out towards negative x.
    // The height -2 comes from the prefab.
    EXPECT_EQ(log->local_position(), (Vec3{-s->coveredDistance, -2, 0}));
    // The log grows evenly about its centre, so each end moves by half the extra length: 1 for an
    // extra of 2.
    const float shift = static_cast<float>(extra) * 0.5f;
    // With an extra of 2 the ends go from -6 and 6 to -7 and 7. Their height is set to -0.64
    // whatever the stretch.
    EXPECT_EQ(log->find_child("EndL")->local_position(), (Vec3{-6 - shift, -0.64f, 0}));
    EXPECT_EQ(log->find_child("EndR")->local_position(), (Vec3{6 + shift, -0.64f, 0}));
    Transform* anchor = logs.child(1);
    ASSERT_NE(anchor, nullptr);
    // The anchor has left the log, so its place is checked in world space. It shifts towards
    // positive x: for an extra of 2 that is -28 - 3 + 1 = -30.
    EXPECT_NEAR(anchor->position().x, -s->coveredDistance - 3 + shift, 1e-4);
    EXPECT_NEAR(anchor->position().y, -2 + 0.388f, 1e-4);
    // The item position stays relative to the log, unlike the anchor's: -3 + 1 = -2 for an extra
    // of 2.
    EXPECT_FLOAT_EQ(s->itemSpawnPosition.x, -3 + shift);
    // The next log leaves two units between the ends.
    const float before = s->coveredDistance;
    s->SpawnPlatform();
    // Centre to centre is half the old log, the gap and half the new one. For two plain logs that
    // is 6 + 2 + 6 = 14, taking 27 to 41.
    EXPECT_FLOAT_EQ(s->coveredDistance, before + len + 2.0f);
  }
}

// The log from the first frame exists before the action is set and must stay without it; only the
// second one gets it.
TEST(SlicedPlatformSpawner, LogsSpawnedAfterTheTriggerSetupCarryItsAction) {
  TestApp t({.types = {register_game_types}});
  t.add_scene("S", scene(1));
  ASSERT_TRUE(t.load("S").ok);
  t.step(1);
  Shared_SlicedPlatformSpawner* s = t.world().find_first<Shared_SlicedPlatformSpawner>();
  std::vector<std::string> entered;
  // The action holds a reference to the list, so it may only run while the list is in scope.
  s->SetupPlatformTrigger([&entered](Object* o) { entered.push_back(o->name()); });
  s->SpawnPlatform();
  std::vector<OnTriggerEnterInvoke*> relays = t.world().find_all<OnTriggerEnterInvoke>();
  // The two spawned logs are found; the inactive prefab also has a relay but is not counted.
  ASSERT_EQ(relays.size(), 2u);
  int withAction = 0;
  for (OnTriggerEnterInvoke* r : relays)
    if (r->method) {
      ++withAction;
      // Calling the relay's action directly replaces a physics contact. Passing the relay's own
      // object makes the recorded name show which log it belonged to.
      r->method(r->object());
    }
  EXPECT_EQ(withAction, 1);
  EXPECT_EQ(entered, (std::vector<std::string>{"Log(Clone)"}));
}
