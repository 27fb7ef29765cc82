// The hive and what flies into it: placement, the flag particle's flight and pop pitch, the UI
// item's flight and its late hive trigger, and the spawner of UI items.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/game_registry.h"
#include "minigames/kits/hive/Hive.h"
#include "minigames/kits/hive/HiveController.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "minigames/kits/effects/Effects.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// The objects array stays open until the closing "]}", so extra must be empty or start with a
// comma, as kFlag does. Whatever it adds shares the scene with a camera at z -10 and a Hive at (5,
// 4, 0), the target that later expectations are computed from.
std::string scene(const std::string& extra) {
  return R"({"format": 1, "objects": [
    {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"p": [0, 0, -10]}, "components": [{"id": 2, "type": "Camera"}]},
    {"id": 3, "name": "Hive", "transform": {"p": [5, 4, 0]}, "components": [
      {"id": 4, "type": "Animator", "fields": {"controller": {"asset": "Anim/Hive"}}}]})" + extra + "]}";
}

// Each Sky owns its own app, so a test can build several in a loop and start from a newly loaded
// scene each time. The animator and audio resources are registered before the load because the
// scene refers to them by path.
struct Sky {
  TestApp t{{.types = {register_game_types}}};
  explicit Sky(const std::string& extra, bool withHive = true) {
    // The controller has a single state and no transitions, so nothing in it uses up a trigger
    // before a test reads it with trigger_set.
    t.add_resource("Anim/Hive", "animator",
                   R"({"parameters": [{"name": "ItemCollected", "type": "trigger"}, {"name": "OnCollect", "type": "trigger"}], "states": [{"name": "Idle"}]})");
    t.add_resource("Sfx/Pop", "audio", R"({"length": 0.2})");
    std::string s = scene(extra);
    // Only the quoted object name matches, since "Anim/Hive" has a slash before the word, and 6
    // counts both quotes. The object stays in the scene, but a lookup by the name Hive no longer
    // finds it.
    if (!withHive) s.replace(s.find("\"Hive\""), 6, "\"Hove\"");
    t.add_scene("S", s);
    EXPECT_TRUE(t.load("S").ok);
  }
  bool collected() {
    Object* h = t.world().find_by_name("Hive");
    return h && h->get_component<Animator>()->trigger_set("ItemCollected");
  }
};

const char* kFlag = R"(, {"id": 10, "name": "Flag", "transform": {"p": [-5, 0, 3]}, "components": [
    {"id": 11, "type": "AudioSource", "fields": {"clip": {"asset": "Sfx/Pop"}, "play_on_awake": false}},
    {"id": 12, "type": "FlagParticleToHive", "fields": {"travelTime": 1}}]})";

}  // namespace

// The authored x of 3 is overwritten while y keeps its 7. The object is called UIHive so that
// find_by_name does not return the scene's own Hive.
TEST(Hive, AnchorsItsXAtTheRightBoundPlusTheOffset) {
  Sky s(R"(, {"id": 20, "name": "UIHive", "components": [{"id": 21, "type": "Hive"}]})");
  Object* h = s.t.world().find_by_name("UIHive");
  RectTransform(*h).set_anchored_position({3, 7});
  s.t.step(1);
  EXPECT_EQ(RectTransform(*h).anchored_position(), (Vec2{-44, 7}));
}

TEST(FlagParticleToHive, FliesShrinksPopsHigherEachTimeAndGoesASecondLater) {
  // globalPitch is static and outlives each scene, so the starting value is read once, before the
  // loop. The expected rise is then 0.025 after the first run and 0.05 after the second, whatever
  // earlier tests left there.
  const float pitch0 = FlagParticleToHive::globalPitch;
  for (int run = 1; run <= 2; ++run) {
    Sky s(kFlag);
    Object* f = s.t.world().find_by_name("Flag");
    s.t.step(1);
    s.t.run_seconds(0.5);
    // Half of the one-second flight from (-5, 0) to (5, 4) gives (0, 2). The authored z of 3 has
    // become 0, and the scale has not begun to shrink yet.
    const Vec3 p = f->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 0.1f);
    EXPECT_NEAR(p.y, 2.0f, 0.05f);
    EXPECT_EQ(p.z, 0.0f);
    const float full = f->get_component<FlagParticleToHive>()->spawnScale.x;
    EXPECT_GE(full, 0.5f);
    EXPECT_LE(full, 0.8f);
    EXPECT_FLOAT_EQ(f->transform().local_scale().x, full);
    // Together with the 0.5 above this makes 1.02 seconds, just past the travel time of 1.
    s.t.run_seconds(0.52);
    EXPECT_TRUE(f->get_component<FlagParticleToHive>()->stop);
    EXPECT_NEAR(f->transform().local_scale().x, 0.0f, 1e-6);
    AudioSource* a = f->get_component<AudioSource>();
    EXPECT_TRUE(a->is_playing());
    EXPECT_NEAR(a->pitch(), pitch0 + 0.025f * static_cast<float>(run), 1e-5);  // also across scenes
    // The object is destroyed during the next run, so the check goes through a handle, which turns
    // null, and not through the raw pointer.
    Handle<Object> h(f);
    s.t.run_seconds(1.05);
    EXPECT_EQ(h.get(), nullptr);
  }
}

TEST(FlagParticleToHive, WithoutAHiveLogsAndLeaves) {
  Sky s(kFlag, false);
  // The handle is taken before the first step because the flag removes itself within these two
  // frames.
  Handle<Object> f(s.t.world().find_by_name("Flag"));
  s.t.step(2);
  EXPECT_EQ(f.get(), nullptr);
  EXPECT_EQ(s.t.log().count("FlagParticleToHive: no object named Hive in the scene"), 1);
}

TEST(ItemToHive, TriggersTheHiveOnlyWhenTheFlightOutlastsPointEightSeconds) {
  struct Case {
    float travel;
    double gone;  // seconds after ConfigureItem
    bool triggers;
  };
  for (const Case c : {Case{0.25f, 0.25, false}, Case{1.0f, 1.0, true}}) {
    Sky s(R"(, {"id": 30, "name": "Particles", "transform": {"p": [-1, -1, 0]}, "components": [
        {"id": 31, "type": "CollectedItemSpawnerUI", "fields": {"particleObjectPrefab": {"ref": 32}}}]},
      {"id": 32, "name": "Item", "active": false, "components": [{"id": 33, "type": "ItemToHive", "fields": {"travelTime": )" +
          std::to_string(c.travel) + "}}]}");
    s.t.step(1);
    s.t.world().find_first<CollectedItemSpawnerUI>()->itemCollected({-600, 0}, Color{1, 0, 0, 1});
    Transform& holder = s.t.world().find_by_name("Particles")->transform();
    ASSERT_EQ(holder.child_count(), 1);
    ItemToHive* it = holder.child(0)->object()->get_component<ItemToHive>();
    EXPECT_EQ(holder.child(0)->local_scale(), (Vec3{200, 200, 200}));
    EXPECT_TRUE(it->startMoving);
    // The control point's x is the midpoint between the start and the Hive's x of 5, moved 500 to
    // the left.
    EXPECT_NEAR(it->controlPoint.x, (it->startpos.x + 5.0f) * 0.5f - 500.0f, 1e-3);
    // The two runs stop at 0.79 and 0.82 seconds, on either side of the 0.8 mark. The 0.25 second
    // item is gone by then and never sets the trigger.
    s.t.run_seconds(0.79);
    EXPECT_FALSE(s.collected());
    s.t.run_seconds(0.03);
    EXPECT_EQ(s.collected(), c.triggers) << c.travel;
    // For the long flight this adds 0.25 and ends at 1.07 seconds. For the short one the sum is
    // -0.5, as its end was already passed at 0.82.
    s.t.run_seconds(c.gone - 0.8 + 0.05);
    EXPECT_EQ(holder.child_count(), 0) << c.travel;
  }
}

TEST(HiveController, KeepsAHiddenFirstCopyAndFliesACollectEffectIntoTheCorner) {
  Sky s(R"(, {"id": 40, "name": "HiveUI", "components": [
      {"id": 41, "type": "Animator", "fields": {"controller": {"asset": "Anim/Hive"}}},
      {"id": 42, "type": "HiveController", "fields": {"collectParticle": {"ref": 43}}}]},
    {"id": 43, "name": "Collect", "transform": {"s": [3, 3, 3]}, "active": false, "components": [
      {"id": 44, "type": "ParticleSystem"}, {"id": 45, "type": "ParticleTimer"}]})");
  HiveController* h = s.t.world().find_first<HiveController>();
  // Kept for comparison: OnCollect puts a different, active copy into particleInstance, so the
  // pointer has to be read again after the call.
  Object* hidden = h->particleInstance.get();
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->active_self());
  EXPECT_EQ(h->InitialScale, 3.0f);
  s.t.step(1);
  h->OnCollect({-2, -1}, 1.0f, Color{1, 0, 0, 1});
  Object* p = h->particleInstance.get();
  ASSERT_NE(p, hidden);
  EXPECT_TRUE(p->active_self());
  // The timer is half of the duration of 1 passed to OnCollect, and the OnCollect trigger is
  // expected at that same moment, between 0.48 and 0.52 seconds.
  EXPECT_EQ(p->get_component<ParticleTimer>()->timer, 0.5f);
  EXPECT_EQ(p->get_component<ParticleSystem>()->start_color.g, 0.0f);
  EXPECT_EQ(p->transform().position(), (Vec3{-2, -1, 10}));
  Animator* a = s.t.world().find_by_name("HiveUI")->get_component<Animator>();
  s.t.run_seconds(0.48);
  EXPECT_FALSE(a->trigger_set("OnCollect"));
  s.t.run_seconds(0.04);
  EXPECT_TRUE(a->trigger_set("OnCollect"));
  // In-back easing: near its end the copy is close to the top-right corner - (1, 1), at z 10.
  const Vec3 corner = Camera::main()->viewport_to_world({1, 1, 0});
  // This brings the flight to 0.98 of its 1 second; the last 0.04 below passes the end, where the
  // copy is destroyed.
  s.t.run_seconds(0.46);
  const Vec3 at = p->transform().position();
  EXPECT_NEAR(at.x, corner.x - 1.0f, 1.0f);
  EXPECT_NEAR(at.y, corner.y - 1.0f, 1.0f);
  EXPECT_EQ(at.z, 10.0f);
  Handle<Object> ph(p);
  s.t.run_seconds(0.04);
  EXPECT_EQ(ph.get(), nullptr);
}
