// The raccoon slide: a corn's way into the raccoon and the dance at the goal, the trailing hill
// layers, and the whole run on raa's island scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/runner/raccoon_slide/RaccoonSlide.h"
#include "support/minigame_harness.h"
#include "support/scene_builder.h"
#include "support/test_app.h"

using eng::SceneBuilder;

namespace {

// Counts matching lines, not occurrences: a line that holds the text twice adds one. The tests
// compare the result with an exact number, so a message logged again shows up as a failure.
int lines_with(eng::CaptureSink& log, const std::string& text) {
  int n = 0;
  for (const std::string& l : log.texts()) n += l.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// Steps single frames and stops within half a frame of the wanted time, so rounding in the clock
// can't cost an extra frame. For 0.45 s, frame 26 (0.433) is below 0.4417 and steps on, and frame
// 27 (0.45) ends the loop. A time already past steps nothing.
void run_to(eng::TestApp& t, double at) {
  while (eng::Time::now_d() < at - 0.5 / 60) t.step(1);
}

}  // namespace

TEST(RaccoonSlideCorn, FliesInIsEatenAtItsTimesAndTheGoalTurnsEatingIntoADance) {
  eng::TestApp t({.types = {register_game_types}});
  t.add_resource("Fx/Raccoon", "vector",
                 R"({"frame_count": 3, "sequences": [{"name": "RaccoonIdle", "first": 1, "last": 1},
                     {"name": "Eat", "first": 2, "last": 2}, {"name": "Dance", "first": 3, "last": 3}]})");
  SceneBuilder b;
  const int cam = b.obj("Main Camera", 0, {{"tag", "MainCamera"}, {"transform", SceneBuilder::at(0, 0, -10)}});
  b.comp(cam, "Camera", {{"orthographic_size", 5}});
  const int raccoon = b.obj("Raccoon", 0, {{"transform", SceneBuilder::at(0, -2)}});
  const int eater = b.obj("Eater", raccoon);
  b.comp(eater, "AudioSource", {{"play_on_awake", false}});
  // The comma makes the object first, so b.next - 1 is the id it just got. Both clips use the same
  // timeline; only their order under Eater tells them apart.
  b.obj("Shadow", eater, {}), b.comp(b.next - 1, "VectorAnimationPlayer", {{"timeline", SceneBuilder::asset("Fx/Raccoon")}});
  b.obj("Body", eater, {}), b.comp(b.next - 1, "VectorAnimationPlayer", {{"timeline", SceneBuilder::asset("Fx/Raccoon")}});
  const int mid = b.obj("Mid", 0, {{"transform", SceneBuilder::at(2, 3)}});
  const int mouth = b.obj("Mouth", 0, {{"transform", SceneBuilder::at(6, -2)}});
  // The crumbs start inactive, so finding them active at 1.0 s shows that the eating switched them
  // on.
  const int crumbs = b.obj("Crumbs", eater, {{"active", false}});
  b.comp(eater, "CornParticals", {{"ToPoint", {SceneBuilder::ref(mid), SceneBuilder::ref(mouth)}}, {"EatParticales", SceneBuilder::ref(crumbs)}});
  const int corn = b.obj("Corn", 0, {{"transform", SceneBuilder::at(-3, 0)}});
  b.comp(corn, "BoxCollider", {{"size", {1, 1}}, {"is_trigger", true}});
  const int cob = b.obj("Cob", corn);
  b.comp(cob, "SpriteRenderer");
  // The letter is a child of the cob, so it can be hidden alone while the cob flies on. The
  // reverse would not work, because hiding the cob hides the letter too.
  const int letter = b.obj("Letter", cob);
  b.comp(letter, "SpriteRenderer");
  t.add_scene("Corn", b.text());
  ASSERT_TRUE(t.load("Corn").ok);
  t.step(1);
  auto* r = t.world().find_first<CornParticals>();
  eng::Object* c = t.world().find_by_name("Corn");
  eng::Object* cobO = t.world().find_by_name("Cob");
  eng::Object* letterO = t.world().find_by_name("Letter");

  eng::VectorAnimationPlayer* gaf = r->GafRaccoon.get();
  ASSERT_NE(gaf, nullptr);
  EXPECT_EQ(gaf->object()->name(), "Body");  // the second clip
  const float y0 = r->transform().position().y;
  const double c0 = eng::Time::now_d();
  // All times below count from this call, with c0 read just before it. The next three checks run
  // without a step in between, so they cover what the call does at once.
  r->CornCollected(&c->transform());
  EXPECT_FALSE(c->get_component<eng::BoxCollider>()->enabled());
  EXPECT_FALSE(letterO->active_self());
  EXPECT_TRUE(cobO->active_self());
  // Each pair of stops brackets one event. Here the corn must become a child of the raccoon
  // between 0.45 and 0.55 s.
  run_to(t, c0 + 0.45);
  EXPECT_NE(c->transform().parent(), &r->transform());
  run_to(t, c0 + 0.55);
  EXPECT_EQ(c->transform().parent(), &r->transform());
  run_to(t, c0 + 0.8);
  EXPECT_TRUE(cobO->active_self());
  run_to(t, c0 + 0.9);
  EXPECT_FALSE(cobO->active_self());
  EXPECT_EQ(gaf->sequence_name(), "Eat");
  // The raccoon is a third of a unit higher while it eats. The check at 2.0 s wants it back at y0,
  // so the lift must not add up from corn to corn.
  EXPECT_NEAR(r->transform().position().y, y0 + 1.0f / 3.0f, 1e-4f);
  run_to(t, c0 + 1.0);
  EXPECT_TRUE(r->EatParticales->active_self());
  run_to(t, c0 + 1.9);
  EXPECT_EQ(lines_with(t.log(), "CornCollectedToRacoon"), 0);
  run_to(t, c0 + 2.0);
  EXPECT_EQ(lines_with(t.log(), "CornCollectedToRacoon"), 1);
  EXPECT_EQ(gaf->sequence_name(), "RaccoonIdle");
  EXPECT_NEAR(r->transform().position().y, y0, 1e-4f);
  // The goal: one dance and one move, however many frames see it.
  const eng::Vec3 before = r->transform().position();
  // The flag is static and stays up for 30 frames, so a dance started again each frame would push
  // the raccoon further than half a unit. It is lowered afterwards because a static outlives this
  // test's world.
  SlidingGameManager::finishedCollecting = true;
  t.step(30);
  SlidingGameManager::finishedCollecting = false;
  // Both flags must be up after the goal: one says the dance has been done, and the other is the
  // field that the last test sets by hand to go without the eating clip.
  EXPECT_TRUE(r->ISDunced && r->DontplyeEatRacoon);
  EXPECT_EQ(gaf->sequence_name(), "Dance");
  EXPECT_NEAR(r->transform().position().x, before.x - 0.5f, 1e-4f);
  EXPECT_NEAR(r->transform().position().y, before.y + 1.0f / 3.0f, 1e-4f);
}

TEST(RaccoonSlideLayers, TrailAtSixTenthsOfASteadyRunnerAndStandBelowTheSpeedLimit) {
  struct Case {
    float vx;
    bool moves;
  };
  for (const Case& k : {Case{-5.0f, true}, Case{-1.0f, false}}) {
    SCOPED_TRACE(k.vx);
    eng::TestApp t({.types = {register_game_types}});
    SceneBuilder b;
    const int runner = b.obj("SlidingCharacter", 0);
    // A kinematic body isn't moved by gravity or forces, so the velocity set below stays steady.
    const int rb = b.comp(runner, "RigidBody", {{"body_type", "Kinematic"}});
    b.comp(runner, "SlidingPlayer", {{"rb", SceneBuilder::ref(rb)}});
    const int layer = b.obj("Layer", 0, {{"transform", SceneBuilder::at(0, 1)}});
    b.comp(layer, "ParallexRaGame2");
    t.add_scene("L", b.text());
    ASSERT_TRUE(t.load("L").ok);
    t.step(1);
    auto* body = t.world().find_first<eng::RigidBody>();
    body->set_velocity({k.vx, 0.0f});
    auto* p = t.world().find_first<ParallexRaGame2>();
    const eng::Vec3 start = p->transform().position();
    // At -5 a second the runner ends near x -1500 and the layer near -900. Over that distance a
    // late start or a short catch-up hardly changes the ratio, which is why 0.02 is enough
    // tolerance.
    t.run_seconds(300);
    const float rx = body->position().x;
    const float lx = p->transform().position().x;
    if (k.moves) {
      EXPECT_NEAR(lx / rx, 0.6f, 0.02f);
      EXPECT_FLOAT_EQ(p->transform().position().z, 20.0f);
    } else {
      // The slow case compares with the start itself and not with a ratio, so a slow creep over
      // the 300 seconds would fail it.
      EXPECT_FLOAT_EQ(lx, start.x);
    }
  }
}

TEST(RaccoonSlideRun, TheCornReachesTheRaccoonAndTheRunEndsOnce) {
  minigame_harness::Minigame m({.scene = "Island1_Game2", .letter = "raa",
                                .script = minigame_harness::winning_script("Island1_Game2", "raa")});
  ASSERT_TRUE(m.run_until("ShowEndScreen", 200));
  auto* r = m.world().find_first<CornParticals>();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->ISDunced);
  EXPECT_GE(lines_with(m.app().log(), "CornCollectedToRacoon"), 1);
  // The run goes on past the end screen so that a second ShowEndScreen call would have time to
  // arrive before the calls are counted.
  m.run_seconds(3);
  EXPECT_EQ(m.calls("ShowEndScreen").size(), 1u);
  // 0.9 s after the goal no corn is left on the slope.
  for (auto* corn : m.world().find_all<RaGame2SlidingCollectableItem>())
    EXPECT_TRUE(corn->object()->name().find("(Clone)") == std::string::npos) << corn->path();
}

TEST(RaccoonSlideCorn, ARaccoonWithoutBothPointsFliesNothingAndSaysSoOnce) {
  eng::TestApp t({.types = {register_game_types}});
  SceneBuilder b;
  const int raccoon = b.obj("Raccoon", 0);
  const int eater = b.obj("Eater", raccoon);
  const int mid = b.obj("Mid", 0, {{"transform", SceneBuilder::at(2, 3)}});
  // Only one of the two points is given, which is the condition under test. The raccoon here has
  // no clip, and the flag is set from the start.
  b.comp(eater, "CornParticals", {{"ToPoint", {SceneBuilder::ref(mid)}}, {"DontplyeEatRacoon", true}});
  const int corn = b.obj("Corn", 0, {{"transform", SceneBuilder::at(-3, 0)}});
  b.comp(corn, "BoxCollider", {{"size", {1, 1}}, {"is_trigger", true}});
  t.add_scene("Corn", b.text());
  ASSERT_TRUE(t.load("Corn").ok);
  t.step(1);
  auto* r = t.world().find_first<CornParticals>();
  eng::Object* c = t.world().find_by_name("Corn");
  r->CornCollected(&c->transform());
  // The second call is there for the log check: with two collections, a count of one proves that
  // the warning isn't repeated.
  r->CornCollected(&c->transform());
  // A full flight and meal is over 2.0 s after the call, so by 2.5 s a corn that was going to move
  // would have done so.
  t.run_seconds(2.5);
  EXPECT_NEAR(c->transform().position().x, -3.0f, 1e-4f);
  // The trigger closes even though nothing flies, so the collection itself must not wait for the
  // points.
  EXPECT_FALSE(c->get_component<eng::BoxCollider>()->enabled());
  EXPECT_EQ(lines_with(t.log(), "CornParticals.ToPoint"), 1);
}
