// The camel slide: the course's template rules and removals, the pit's fall and respawn, the finish
// at the flag on geem's island scene, a course too short to lay, and a knock-back that never carries
// the camel off the ground that is left.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/sliding/PaticleSoundGroundSwich.h"
#include "minigames/kits/sliding/SlidingCameraConroller.h"
#include "minigames/runner/camel_slide/CamelPits.h"
#include "minigames/runner/camel_slide/GeemCamelSlidingPlayer.h"
#include "minigames/runner/camel_slide/GeemGame2SlidingGameManager.h"
#include "game/game_registry.h"
#include "support/minigame_harness.h"
#include "support/scene_builder.h"
#include "tests/minigames/kits/sliding/sliding_fixture.h"

using eng::SceneBuilder;
using minigame_harness::Minigame;

namespace {

minigame_harness::Options geem(uint64_t seed = 1, std::string script = "") {
  return {.scene = "Island1_Game2", .letter = "geem", .seed = seed, .script = std::move(script)};
}

GeemGame2SlidingGameManager* manager(Minigame& m) { return m.world().find_first<GeemGame2SlidingGameManager>(); }

// The template a placed segment was copied from, by its clone's name.
int template_of(GeemGame2SlidingGameManager* m, SlidingPlatformController* seg) {
  for (size_t i = 0; i < m->platforms.size(); ++i)
    if (seg->object()->name() == m->platforms[i]->object()->name() + "(Clone)") return static_cast<int>(i);
  return -1;
}

}  // namespace

TEST(CamelSlideCourse, OpeningAndEveryPassDrawFromTheTemplatesTheirPlaceAllows) {
  struct Rule {
    float x;
    int lo, hi;  // [lo, hi), hi -1: the number of templates
  };
  const std::vector<Rule> rules = {{-38, 0, 4},  {-57, 0, 4},  {-76, 0, 4},  {-95, 0, 4},  {-114, 1, -1}, {-133, 0, 2},
                                   {-152, 0, 2}, {-171, 0, 2}, {-190, 0, 2}, {-209, 1, -1}, {-228, 0, 2}};
  std::map<int, int> opening;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    Minigame g(geem(seed));
    GeemGame2SlidingGameManager* m = manager(g);
    ASSERT_NE(m, nullptr);
    const int n = static_cast<int>(m->platforms.size());
    ASSERT_GE(n, 6);
    ASSERT_EQ(m->currentPlatforms.size(), 3u);
    const int first = template_of(m, m->currentPlatforms[0].get());
    EXPECT_TRUE(first >= 0 && first < 4) << first;
    opening[first] += 1;
    EXPECT_EQ(template_of(m, m->currentPlatforms[1].get()), 5);
    EXPECT_EQ(template_of(m, m->currentPlatforms[2].get()), 0);
    EXPECT_FLOAT_EQ(m->currentPlatforms[0]->transform().position().x, 19.0f);
    EXPECT_FLOAT_EQ(m->currentPlatforms[2]->transform().position().x, -19.0f);
    for (const Rule& r : rules) {
      m->PassPlatform();
      SlidingPlatformController* seg = m->currentPlatforms.back().get();
      EXPECT_FLOAT_EQ(seg->transform().position().x, r.x);
      const int k = template_of(m, seg);
      EXPECT_GE(k, r.lo) << "at x " << r.x;
      EXPECT_LT(k, r.hi < 0 ? n : r.hi) << "at x " << r.x;
    }
  }
  EXPECT_GT(opening.size(), 1u);  // the opening segment is drawn, not fixed
}

TEST(CamelSlideCourse, TheOldestSegmentGoesAPointTwoSecondsAfterEachPass) {
  Minigame g(geem());
  GeemGame2SlidingGameManager* m = manager(g);
  g.step(1);
  m->player->rb->set_simulated(false);  // the camel's own passes stay out of the count
  eng::Object* oldest = m->currentPlatforms.front()->object();
  eng::Handle<eng::Object> watch(oldest);
  m->PassPlatform();
  const double passed = eng::Time::now_d();
  EXPECT_EQ(m->currentPlatforms.size(), 4u);
  while (eng::Time::now_d() - passed < 1.2 - 1.5 / 60) g.step(1);
  EXPECT_TRUE(watch.get() && !watch->destroy_pending());
  EXPECT_EQ(m->currentPlatforms.size(), 4u);
  g.step(3);
  EXPECT_TRUE(!watch.get() || watch->destroy_pending());
  EXPECT_EQ(m->currentPlatforms.size(), 3u);
  // Two passes in a row: two removals, never more than the pass count.
  m->PassPlatform();
  m->PassPlatform();
  g.run_seconds(1.3);
  EXPECT_EQ(m->currentPlatforms.size(), 3u);
  m->Remove(), m->Remove(), m->Remove(), m->Remove();  // nothing left to remove: no harm
  EXPECT_TRUE(m->currentPlatforms.empty());
}

TEST(CamelSlidePit, EntryHoldsTheCameraBottomShakesAndTheCamelReturnsWithItsVelocity) {
  eng::TestApp t({.types = {register_game_types}});
  t.add_resource("Sfx/Fall", "audio", R"({"length": 2})");
  t.add_resource("Sfx/Thud", "audio", R"({"length": 0.3})");
  SceneBuilder b;
  const int cam = b.obj("Main Camera", 0, {{"tag", "MainCamera"}, {"transform", SceneBuilder::at(0, 0, -10)}});
  b.comp(cam, "Camera", {{"orthographic_size", 5}});
  b.comp(cam, "SlidingCameraConroller");
  b.comp(cam, "CameraShake");
  const int entry = b.obj("PitEntry", 0, {{"transform", SceneBuilder::at(0, 0)}});
  b.comp(entry, "RigidBody", {{"body_type", "Kinematic"}});
  b.comp(entry, "BoxCollider", {{"size", {3, 0.6}}, {"is_trigger", true}});
  b.obj("RespawnPoint", entry, {{"transform", SceneBuilder::at(-6, 4)}});
  const int pit = b.comp(entry, "FallingSpawnCamelGeem");
  const int bottom = b.obj("PitBottom", 0, {{"transform", SceneBuilder::at(0, -3)}});
  b.comp(bottom, "RigidBody", {{"body_type", "Kinematic"}});
  b.comp(bottom, "BoxCollider", {{"size", {3, 0.6}}, {"is_trigger", true}});
  b.comp(bottom, "AudioSource", {{"clip", SceneBuilder::asset("Sfx/Thud")}, {"play_on_awake", false}});
  b.comp(bottom, "GeemGame2HitGroundFalling", {{"fallingSpawnCamelGeem", SceneBuilder::ref(pit)}});
  const int camel = b.obj("SlidingCharacter", 0, {{"transform", SceneBuilder::at(0, 2)}});
  const int rb = b.comp(camel, "RigidBody", {{"freeze_rotation", true}});
  b.comp(camel, "CircleCollider", {{"radius", 0.4}});
  const int fall = b.comp(camel, "AudioSource", {{"clip", SceneBuilder::asset("Sfx/Fall")}, {"play_on_awake", false}});
  b.comp(camel, "SlidingPlayer", {{"rb", SceneBuilder::ref(rb)}});
  b.comp(camel, "PaticleSoundGroundSwich", {{"AS2", SceneBuilder::ref(fall)}});
  t.add_scene("Pit", b.text());
  ASSERT_TRUE(t.load("Pit").ok);
  auto* follower = t.world().find_first<SlidingCameraConroller>();
  auto* body = t.world().find_first<SlidingPlayer>()->rb.get();
  auto* thud = t.world().find_first<GeemGame2HitGroundFalling>()->object()->get_component<eng::AudioSource>();
  auto* falling = PaticleSoundGroundSwich::ins.get()->AS2.get();
  eng::Transform& camT = follower->transform();
  t.step(1);
  body->set_velocity({-2.0f, 0.0f});
  int f = 0;
  while (!follower->stopCamera && f++ < 120) t.step(1);
  ASSERT_TRUE(follower->stopCamera) << "the entry holds the camera";
  EXPECT_TRUE(falling->is_playing());
  EXPECT_EQ(t.world().find_first<FallingSpawnCamelGeem>()->Camel.get(), t.world().find_first<SlidingPlayer>());
  eng::Vec3 rest = camT.local_position();  // held still by the entry
  while (!thud->is_playing() && f++ < 240) rest = camT.local_position(), t.step(1);
  ASSERT_TRUE(thud->is_playing()) << "the bottom's sound";
  const double hit = eng::Time::now_d();
  EXPECT_FALSE(falling->is_playing());
  t.step(3);
  const eng::Vec3 shaken = camT.local_position();
  EXPECT_GT(std::fabs(shaken.x - rest.x) + std::fabs(shaken.y - rest.y), 1e-4f) << "the camera shakes";
  while (eng::Time::now_d() - hit < 0.3 - 1.5 / 60) t.step(1);
  EXPECT_LT(body->position().y, -1.0f) << "still in the pit just before 0.3 s";
  EXPECT_NEAR(camT.local_position().x, rest.x, 1e-3f) << "the shake is over and put back";
  EXPECT_NEAR(camT.local_position().y, rest.y, 1e-3f);
  const eng::Vec2 v = body->velocity();
  t.step(1);
  const eng::Vec3 at = t.world().find_first<SlidingPlayer>()->transform().position();
  EXPECT_NEAR(at.x, -6.0f, 0.1f);
  EXPECT_NEAR(at.y, 4.0f, 0.2f);
  EXPECT_NEAR(body->velocity().y, v.y, 0.5f) << "the velocity is kept";
  EXPECT_LT(body->velocity().y, -3.0f);
  EXPECT_FALSE(follower->stopCamera);
}

TEST(CamelSlideFinish, FlagSitsTheCamelEndsOnceAndTheFreezeHoldsItsTilt) {
  Minigame g(geem(1, minigame_harness::winning_script("Island1_Game2", "geem")));
  GeemGame2SlidingGameManager* m = manager(g);
  ASSERT_NE(m, nullptr);
  int f = 0;
  while (!SlidingGameManager::finishedCollecting && f++ < 60 * 120) g.step(1);
  ASSERT_TRUE(SlidingGameManager::finishedCollecting);
  g.step(1);
  EXPECT_FLOAT_EQ(m->slidingCameraConroller->offSet.x, -0.6f);
  // Bubbles still on the dunes stay in sight and takeable.
  for (auto* item : g.world().find_all<SlidingCollectableItemGeemGame2>()) {
    if (item->object()->name().find("(Clone)") == std::string::npos) continue;
    EXPECT_EQ(item->object()->get_component<eng::Collider>()->enabled(), item->frame->object()->active_self());
  }
  auto* camel = dynamic_cast<GeemCamelSlidingPlayer*>(m->player.get());
  ASSERT_NE(camel, nullptr);
  while (camel->rb->body_type() != eng::BodyType::Static && f++ < 60 * 120) g.step(1);
  ASSERT_EQ(camel->rb->body_type(), eng::BodyType::Static) << "the flag stops the camel";
  const double stopped = eng::Time::now_d();
  EXPECT_FALSE(camel->JumpGAF->active_self());
  eng::VectorAnimationPlayer* sit = camel->idleAnim->get_nth_component_in_children<eng::VectorAnimationPlayer>(1, true);
  ASSERT_NE(sit, nullptr);
  EXPECT_EQ(sit->sequence_name(), "Sit");
  EXPECT_FALSE(SoundManager::Ins->ASBackeGroundMusic->is_playing());
  ASSERT_TRUE(g.run_until("ShowEndScreen", 3));
  const auto ends = g.calls("ShowEndScreen");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NEAR(ends[0].time - stopped, 1.0, 1.5 / 60);
  EXPECT_EQ(ends[0].args["showMonster"], true);
  // The segment's own stop asks again: the kit's end latch keeps the end screen single.
  camel->StopPlayer();
  g.run_seconds(3);
  EXPECT_TRUE(SlidingGameManager::forcePlayerStop);
  EXPECT_NEAR(std::remainder(camel->transform().euler_angles().z, 360.0f), -17.824f, 1e-3f);
  EXPECT_FALSE(PaticleSoundGroundSwich::ins->ASRun->is_playing());
  EXPECT_EQ(g.calls("ShowEndScreen").size(), 1u);
  std::vector<minigame_harness::HubCall> chest = g.calls("CollectToChest");
  ASSERT_GE(chest.size(), static_cast<size_t>(m->lettersToCollect));
  for (const auto& c : chest) EXPECT_EQ(c.args["duration"], 1.0);
}

TEST(CamelSlideCourse, FewerThanSixTemplatesLayNothingAndSayWhichListOnce) {
  // The kit's test course has four segment templates.
  sliding_fixture::Course c({.managerType = "GeemGame2SlidingGameManager"});
  auto* m = dynamic_cast<GeemGame2SlidingGameManager*>(c.m);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->currentPlatforms.empty());
  EXPECT_EQ(m->player.get(), nullptr);
  m->PassPlatform();
  m->Remove();
  c.t.step(100);
  EXPECT_TRUE(m->currentPlatforms.empty());
  EXPECT_EQ(sliding_fixture::lines_with(c.t.log(), "GeemGame2SlidingGameManager.platforms"), 1);
}

// A cactus's knock-back, however hard, stops at the rear end of the segment the camel entered last:
// the ground behind it is still there, so it never falls past the course.
TEST(CamelSlidePlay, AKnockBackNeverCarriesTheCamelPastTheSegmentItEnteredLast) {
  for (float kick : {12.0f, 30.0f, 80.0f}) {
    SCOPED_TRACE(kick);
    Minigame g(geem());
    GeemGame2SlidingGameManager* m = manager(g);
    // Into the fourth segment (x -38), then hit from the front just past its entry.
    while (m->currentPlatforms.size() < 4 || m->currentPlatforms.back()->transform().position().x > -57) g.step(1);
    SlidingPlayer* camel = m->player.get();
    eng::RigidBody* body = camel->rb.get();
    g.run_seconds(0.2);
    body->set_velocity({kick, 2});
    float farthest = -1e9f, lowest = 1e9f;
    for (int i = 0; i < 240; ++i) {
      g.step(1);
      farthest = std::max(farthest, body->position().x);
      lowest = std::min(lowest, body->position().y);
    }
    EXPECT_LT(farthest, -38 + 9.5f + 1.0f);  // the entered segment's rear end, and a step's travel
    EXPECT_GT(lowest, -4.0f);  // no deeper than a pit's floor
    EXPECT_LT(body->position().x, farthest - 1.0f);  // sliding on again
  }
}

// A child's random taps and swipes make the camel jump into cacti and pits at will: it stays on the
// course, and the winning script then ends the screen once with no error.
TEST(CamelSlidePlay, RandomPlayStaysOnTheCourseAndTheSlideEndsOnce) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    Minigame g(geem(seed, minigame_harness::random_play(seed, {.seconds = 20, .every = 0.25})));
    g.step();
    float lowest = 0;
    for (int i = 0; i < 20 * 60 && g.calls("ShowEndScreen").empty(); ++i) {
      g.step();
      if (SlidingPlayer* p = manager(g) ? manager(g)->player.get() : nullptr) lowest = std::min(lowest, p->transform().position().y);
    }
    EXPECT_GT(lowest, -4.0f);  // no deeper than a pit's floor
    if (g.calls("ShowEndScreen").empty()) g.play(minigame_harness::winning_script("Island1_Game2", "geem"));
    ASSERT_TRUE(g.run_until("ShowEndScreen", 180));
    g.run_seconds(2);
    EXPECT_EQ(g.calls("ShowEndScreen").size(), 1u);
    EXPECT_EQ(g.errors(), std::vector<std::string>{});
  }
}
