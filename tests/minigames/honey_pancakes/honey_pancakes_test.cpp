// The honey pancakes game: the drops, the belt's speeds and replacements, the monster's answers,
// the batches of a game without mistakes and the single end, and the faults of the outgoing batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/puzzle/honey_pancakes/HoneyDecorating_GameManager.h"
#include "tests/minigames/puzzle_fixture.h"

using puzzle_fixture::Builder;
using puzzle_fixture::Game;
using puzzle_fixture::json;
using puzzle_fixture::kFrame;
using GM = HoneyDecorating_GameManager;
using PM = HoneyDecorating_PancakeManager;

namespace {

// Text of the pancake prefab: a kinematic body with a box of 2 by 0.5, and separate children for
// the base picture, the one fading over it and the letter. Only the letter child is listed in
// spritesToHide.
std::string pancake(int stages) {
  Builder b;
  const int p = b.obj("Pancake", 0);
  b.comp(p, "RigidBody", {{"body_type", "Kinematic"}});
  b.comp(p, "BoxCollider", {{"size", {2, 0.5}}});
  b.comp(p, "AudioSource");
  const int base = b.obj("Base", p), over = b.obj("Over", p), letter = b.obj("Letter", p);
  const int br = b.comp(base, "SpriteRenderer"), orr = b.comp(over, "SpriteRenderer"), lr = b.comp(letter, "SpriteRenderer");
  json sprites = json::array();
  // Each stage uses the same picture, since only the length of the list matters here. With stages
  // at 0 the list stays empty, which the test without stage pictures relies on.
  for (int k = 0; k < stages; ++k) sprites.push_back(Builder::asset("Fx/Stage"));
  b.comp(p, "HoneyDecorate_Pancake", {{"pancakeStagesSprite", sprites}, {"stagesSpriteRenderer", Builder::ref(br)},
                                       {"fadeIntoSpriteRenderer", Builder::ref(orr)}, {"letterSprite", Builder::ref(lr)},
                                       {"spritesToHide", {Builder::ref(letter)}}, {"fluidSplatSfx", Builder::asset("Clip/Splat")}});
  return b.text();
}

// Five slots 2.5 apart, at x 0 to 10 from the container. Five is also the largest batch the tests
// reach, in the round that ends the game.
std::string container() {
  Builder b;
  const int c = b.obj("Container", 0);
  for (int k = 0; k < 5; ++k) b.obj("Slot" + std::to_string(k), c, {{"transform", Builder::at(2.5f * k, 0)}});
  return b.text();
}

// One drop of three particles. Gravity is off, so their fall comes from the push alone and the
// speed check can expect a steady -10.
std::string drop() {
  Builder b;
  const int d = b.obj("Drop", 0);
  for (int k = 0; k < 3; ++k) {
    const int q = b.obj("Particle", d, {{"transform", Builder::at(0.2f * k, 0)}});
    b.comp(q, "RigidBody", {{"body_type", "Dynamic"}, {"gravity_scale", 0}});
    b.comp(q, "CircleCollider", {{"radius", 0.05}});
  }
  return b.text();
}

// The container starts at x 20 (the belt's right); the monster at the left.
std::string scene() {
  // Objects and components are added before anything refers to them, because a reference needs the
  // number that obj or comp returned. That is why the belt and the manager come after the spoon,
  // the pool and the monster.
  Builder b;
  lesson_fixture::camera(b);
  const int spoon = b.obj("Spoon", 0, {{"transform", Builder::at(0, 3)}});
  const int pool = b.obj("LiquidPool", 0);
  const int hive = b.obj("ParticleToHive", 0, {{"transform", Builder::at(-6, 4)}});
  const int roller = b.obj("Roller", 0);
  const int accept = b.obj("MonsterAccept", 0);
  const int acc = b.comp(accept, "VectorAnimationPlayer", {{"timeline", Builder::asset("Fx/Monster")}});
  const int reject = b.obj("MonsterReject", 0, {{"active", false}});
  const int rej = b.comp(reject, "VectorAnimationPlayer", {{"timeline", Builder::asset("Fx/Monster")}});
  const int pm = b.obj("Belt", 0, {{"transform", Builder::at(20, -2)}});
  b.comp(pm, "AudioSource");
  b.comp(pm, "HoneyDecorating_PancakeManager",
         {{"pancakePrefab", Builder::asset("Fx/Pancake")}, {"correctLetterSprites", {Builder::asset("Fx/Right")}},
          {"wrongLetterSprites", {Builder::asset("Fx/Wrong")}}, {"conveyorRollersReference", {Builder::ref(roller)}},
          {"pancakesContainerPrefab", Builder::asset("Fx/Container")}, {"monsterAcceptAnimation", Builder::ref(acc)},
          {"monsterRejectAnimation", Builder::ref(rej)}, {"eatingGulpSfx", Builder::asset("Clip/Gulp")},
          {"tongueSlurpSfx", Builder::asset("Clip/Slurp")}, {"buzzSoundSfx", Builder::asset("Clip/Buzz")}});
  const int music = b.obj("Music", 0);
  b.comp(music, "AudioSource", {{"clip", Builder::asset("Clip/Music")}, {"loop", true}, {"play_on_awake", true}});
  b.comp(music, "MusicLoopManager");
  const int m = b.obj("Manager", 0);
  b.comp(m, "AudioSource");
  b.comp(m, "HoneyDecorating_GameManager",
         {{"honeySpoon", Builder::ref(spoon)}, {"honeyDropPrefab", Builder::asset("Fx/Drop")},
          {"liquidPool", Builder::ref(pool)}, {"honeyDropOffset", {0, -0.5}}, {"particleToHive", Builder::ref(hive)},
          {"correctLetterSFX", Builder::asset("Clip/Right")}, {"wrongSFX", Builder::asset("Clip/Wrong")},
          {"tutorialAudio", Builder::asset("Clip/Tutorial")}});
  return b.text();
}

// Opens the scene above with its own resources. These are all registered before open, because the
// scene and its prefabs refer to them by name; the manager and the belt can only be looked up
// afterwards.
struct Honey : Game {
  explicit Honey(bool firstVisit = false, int stages = 2) : Game(firstVisit, ActiveLetter::aeen) {
    for (const char* c : {"Clip/Splat", "Clip/Gulp", "Clip/Slurp", "Clip/Buzz", "Clip/Music", "Clip/Right", "Clip/Wrong"})
      t.add_resource(c, "audio", R"({"length": 0.4})");
    // The tutorial clip lasts 2 s, and the first-visit test counts on that length when it works
    // out the start of the game.
    t.add_resource("Clip/Tutorial", "audio", R"({"length": 2})");
    for (const char* s : {"Fx/Stage", "Fx/Right", "Fx/Wrong"}) t.add_resource(s, "sprite", R"({"size": [100, 100]})");
    t.add_resource("Fx/Monster", "vector", R"({"frame_count": 160})");
    t.add_resource("Fx/Pancake", "prefab", pancake(stages));
    t.add_resource("Fx/Container", "prefab", container());
    t.add_resource("Fx/Drop", "prefab", drop());
    open("Honey", scene());
    m = t.world().find_first<GM>();
    belt = t.world().find_first<PM>();
  }
  GM* m = nullptr;
  PM* belt = nullptr;
  // Reads the belt's current container on each call, so after a replacement it gives the new
  // batch. Pancake pointers taken earlier still point into the old one, which is destroyed later.
  // Without a container the list is empty.
  std::vector<HoneyDecorate_Pancake*> batch() {
    std::vector<HoneyDecorate_Pancake*> out;
    if (eng::Object* c = belt->upComingContainer.get()) out = c->get_components_in_children<HoneyDecorate_Pancake>(true);
    return out;
  }
  // The first pancake marked correct in the current batch, or null if there is none.
  HoneyDecorate_Pancake* right() {
    for (HoneyDecorate_Pancake* p : batch())
      if (p->correctPancake) return p;
    return nullptr;
  }
  HoneyDecorate_Pancake* wrong() {
    for (HoneyDecorate_Pancake* p : batch())
      if (!p->correctPancake) return p;
    return nullptr;
  }
  // Every stage full: the pancake decides.
  void fill(HoneyDecorate_Pancake* p) {
    // Landings are reported directly, without physics, so the pancake decides inside this call and
    // no scene time passes.
    for (int k = 0; k < p->stageParticleCount * p->stagesLimit; ++k) p->Landed();
  }
  // Counts the particles now in the pool, three for each drop. One that has become a child of a
  // pancake no longer counts here.
  int particles() { return obj("LiquidPool")->transform().child_count(); }
};

}  // namespace

// The time is taken before the first attempt, and the tolerance is one frame because drops can
// only be seen between steps. Had the second call been accepted too, the pool would hold six
// particles instead of three.
TEST(HoneyPancakes, ADropIsMadeATenthOfASecondAfterItsAttemptAndOnlyOneIsPending) {
  Honey g;
  g.t.step(10);
  const double attempt = g.at();
  g.m->DropHoney();
  g.m->DropHoney();  // refused: one is pending
  const auto when = g.first_times(attempt + 0.2, {{"drop", [&] { return g.particles() > 0; }}});
  EXPECT_NEAR(when.at("drop") - attempt, 0.1, kFrame * 1.01);
  EXPECT_EQ(g.particles(), 3);  // one drop's three particles, freed into the pool
}

TEST(HoneyPancakes, DropsComeAPartOfASecondApartEachPushedDown) {
  Honey g;
  g.m->StartMovingHoneySpoon();
  std::vector<double> made;
  int seen = 0;
  // One frame at a time, so each drop is timed to its frame and its speed is read just after the
  // push.
  while (g.at() < 1.0) {
    g.t.step(1);
    if (g.particles() > seen) {
      made.push_back(g.at());
      // The three particles of the drop, each pushed down by the impulse of 10 on its unit mass.
      eng::Transform& pool = g.obj("LiquidPool")->transform();
      // New particles are expected at the end of the pool's children, so those from the old count
      // onwards belong to the latest drop.
      for (int k = seen; k < pool.child_count(); ++k)
        EXPECT_NEAR(pool.child(k)->object()->get_component<eng::RigidBody>()->velocity().y, -10, 0.5) << k;
      seen = g.particles();
    }
  }
  ASSERT_GE(made.size(), 4u);
  for (size_t i = 1; i < made.size(); ++i) EXPECT_GT(made[i] - made[i - 1], 0.1) << i;
  // A remainder would mean that a drop was only partly moved into the pool.
  EXPECT_EQ(seen % 3, 0);
  g.m->StopMovinghoney();
  g.t.step(20);
  EXPECT_EQ(g.particles(), seen);  // released: no more drops
}

TEST(HoneyPancakes, TheBeltSteersByTheRightPancakeAndReplacesTheBatchPastTheEdge) {
  Honey g;
  HoneyDecorate_Pancake* first = g.right();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(g.batch().size(), 1u);  // the first batch: one right pancake
  // Speed factor from the steering pancake's x: 18 units/s at factor 1.
  const float x0 = first->transform().position().x;
  g.t.step(1);
  // For example, x 30 gives 30 / 60 = 0.5, or 9 units a second. The lower limit takes over below
  // 0.08 * 60 = 4.8, the upper one above 1.3 * 60 = 78.
  EXPECT_FLOAT_EQ(g.belt->conveyorSpeed, std::clamp(first->transform().position().x / 60, 0.08f, 1.3f));
  const float x1 = first->transform().position().x;
  g.t.step(1);
  // The factor changes a little as the pancake moves, so the distance of one frame is compared
  // with a tolerance.
  EXPECT_NEAR(first->transform().position().x - x1, -18 * g.belt->conveyorSpeed * kFrame, 0.02);
  EXPECT_LT(x1, x0);
  // Left of 4.8 it crawls at 0.08.
  first->transform().set_position({-10, -2, 0});
  // Here -10 / 60 is negative and would turn the belt round; the lower limit keeps it moving left.
  g.t.step(1);
  EXPECT_FLOAT_EQ(g.belt->conveyorSpeed, 0.08f);
  // Past -18 the batch is replaced by one of the same size, and destroyed 2.5 s later.
  eng::Object* old = g.belt->upComingContainer.get();
  old->transform().set_position({-19 - 20, -2, 0});
  g.t.step(1);
  const double replaced = g.at();
  EXPECT_NE(g.belt->upComingContainer.get(), old);
  EXPECT_EQ(g.belt->containerToBeDeleted.get(), old);
  // No right pancake has been completed yet, so the batch does not grow.
  EXPECT_EQ(g.batch().size(), 1u);
  EXPECT_TRUE(first->finalised);  // the first batch's pancake can no longer decide
  // A handle turns null when its object is destroyed, while the plain pointer would be left
  // dangling. It is therefore taken while the old batch still exists.
  eng::Handle<eng::Object> h(old);
  const auto when = g.first_times(replaced + 3, {{"gone", [&] { return h.get() == nullptr; }}});
  EXPECT_NEAR(when.at("gone") - replaced, 2.5, kFrame * 1.01);
}

TEST(HoneyPancakes, ARightPancakeIsCentredEatenAndTrailedAndTheNextBatchIsLarger) {
  Honey g;
  HoneyDecorate_Pancake* p = g.right();
  g.fill(p);
  // The size for the next batch rises as soon as the pancake decides, well before the larger batch
  // appears on the belt.
  EXPECT_EQ(GM::pancakesCount, 2);
  EXPECT_TRUE(g.t.log().contains("Round Succeeded"));
  // Centring on x -7.5, drops refused while the monster eats.
  const auto when = g.first_times(12, {{"centred", [&] { return std::abs(p->transform().position().x + 7.5f) < 0.05f; }},
                                       {"trail", [&] { return !g.calls("CollectToChest").empty(); }},
                                       {"larger", [&] { return g.batch().size() == 2; }}});
  ASSERT_TRUE(when.count("centred"));
  ASSERT_TRUE(when.count("trail"));
  EXPECT_LT(when.at("centred"), when.at("trail"));
  const auto trail = g.calls("CollectToChest");
  // The x of the ParticleToHive object in the scene, where the trail starts.
  EXPECT_EQ(trail[0].args["x"], -6);
  EXPECT_EQ(trail[0].args["duration"], 2);
  ASSERT_TRUE(when.count("larger"));
  EXPECT_FALSE(PM::stopSqueezingLemon);
  EXPECT_TRUE(g.calls("OnIncorrect").empty());
}

TEST(HoneyPancakes, AWrongPancakeIsRejectedWithoutATrail) {
  Honey g;
  g.fill(g.right());
  g.to(12);  // the second batch: one right, one wrong
  ASSERT_EQ(g.batch().size(), 2u);
  // The first, right pancake may already have left a trail, so the later check compares with this
  // count and not with zero.
  const size_t trails = g.calls("CollectToChest").size();
  g.fill(g.wrong());
  // Still 2, from the right pancake before: a wrong one does not enlarge the next batch.
  EXPECT_EQ(GM::pancakesCount, 2);
  ASSERT_EQ(g.calls("OnIncorrect").size(), 1u);
  g.t.step(1);
  EXPECT_TRUE(PM::stopSqueezingLemon);  // centring: drops are refused
  g.to(g.at() + 8);
  EXPECT_EQ(g.calls("CollectToChest").size(), trails);
  EXPECT_FALSE(PM::stopSqueezingLemon);
}

TEST(HoneyPancakes, FiveRightPancakesEndTheGameOnceThreeAndAHalfSecondsLater) {
  Honey g;
  double fifth = 0;
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    // Each right pancake adds one to the batch, so round n must open with n pancakes. The fifth
    // has no next batch to wait for, and the loop stops there.
    ASSERT_EQ(g.batch().size(), static_cast<size_t>(n));
    g.fill(g.right());
    if (n == 5) {
      fifth = g.at();
      break;
    }
    const auto when = g.first_times(g.at() + 15, {{"next", [&] { return g.batch().size() == static_cast<size_t>(n + 1); }}});
    ASSERT_TRUE(when.count("next"));
  }
  EXPECT_TRUE(g.m->endStarted);
  EXPECT_FALSE(g.m->droppingHoney);
  // Another pancake finishing meanwhile starts no second end.
  g.fill(g.wrong());
  // Waits past the 3.5 s delay, so that an end started by the wrong pancake would show up as a
  // second call.
  g.to(fifth + 5);
  const auto end = g.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(end[0].at - fifth, 3.5, kFrame * 1.01);
  EXPECT_EQ(end[0].args["playSpeedEnding"], true);
  EXPECT_EQ(end[0].args["showMonster"], false);
  EXPECT_FALSE(g.obj("Music")->get_component<eng::AudioSource>()->is_playing());
  EXPECT_FALSE(GM::gameStarted);
  // The spoon refuses to drip after the end.
  g.m->StartMovingHoneySpoon();
  const int before = g.particles();
  g.t.step(30);
  EXPECT_EQ(g.particles(), before);
}

TEST(HoneyPancakes, ASteeringPancakeDestroyedWithItsBatchFallsBackToTheNewestRightOne) {
  Honey g;
  g.fill(g.right());
  g.to(12);
  HoneyDecorate_Pancake* w = g.wrong();
  g.fill(w);  // the wrong pancake steers now
  g.t.step(1);
  // Only the pancake's object goes; its batch stays on the belt, so right() still finds a pancake
  // there.
  eng::world().destroy(w->object());
  g.t.step(2);
  // Despite its name this handle holds whichever pancake steers, here the wrong one, and it turns
  // null with that pancake. The belt must cope with the null and keep moving.
  EXPECT_EQ(PM::currentCorrectPancake.get(), nullptr);
  const float x = g.right()->transform().position().x;
  g.t.step(1);
  EXPECT_LT(g.right()->transform().position().x, x);  // steered by the batch's right pancake
}

TEST(HoneyPancakes, StagesAdvanceAndTheSplatPlaysOnEverySecondLanding) {
  Honey g;
  HoneyDecorate_Pancake* p = g.right();
  EXPECT_EQ(p->stagesLimit, 2);
  // Exactly one stage of landings: the stage moves on and the count starts again at zero, but with
  // two stages the pancake has not decided yet.
  for (int k = 0; k < p->stageParticleCount; ++k) p->Landed();
  EXPECT_EQ(p->stage, 1);
  EXPECT_EQ(p->particlesLanded, 0);
  EXPECT_FALSE(p->finalised);
  // The splat on the first landing and then on every second.
  int splats = 0;
  for (const auto& r : eng::audio().record()) splats += r.op == "one_shot" && r.clip == "Splat";
  // Landings 1, 3, 5, 7 and 9 of the stage.
  EXPECT_EQ(splats, 5);
}

TEST(HoneyPancakes, APancakeWithoutStagePicturesLogsAndDecidesAfterOneStage) {
  Honey none(false, 0);
  EXPECT_TRUE(none.t.log().contains("Sprite Array Length should be at least 1"));
  HoneyDecorate_Pancake* q = none.right();
  // Counts one stage by itself instead of calling fill, whose total depends on stagesLimit.
  for (int k = 0; k < q->stageParticleCount; ++k) q->Landed();
  EXPECT_TRUE(q->finalised);
}

TEST(HoneyPancakes, TheSpaceKeyTogglesTheCentringOnlyInDebugBuilds) {
  Honey g;
  g.t.key("space", true);
  g.t.step(1);
  g.t.key("space", false);
  g.t.step(1);
#ifdef NDEBUG
  // The expected result follows the NDEBUG setting of this test, so the game code has to be built
  // with the same one.
  EXPECT_FALSE(g.belt->centerPancakes);
#else
  EXPECT_TRUE(g.belt->centerPancakes);
#endif
}

TEST(HoneyPancakes, FirstVisitDripsDuringTheInstructionButTheBeltWaits) {
  Honey g(true);
  EXPECT_FALSE(GM::gameStarted);
  g.m->StartMovingHoneySpoon();
  g.to(1);
  EXPECT_GT(g.particles(), 0);
  const float x = g.right()->transform().position().x;
  g.to(2);
  EXPECT_FLOAT_EQ(g.right()->transform().position().x, x);
  // 0.5 + 0.65 s up to the instruction, 2 s of tutorial clip and 0.65 s after it: the game starts
  // at 3.8 s. The screen is marked seen at the start of the clip, 1.15 s.
  g.to(0.5 + 0.65 + 2 + 0.65 + kFrame);
  EXPECT_TRUE(GM::gameStarted);
  EXPECT_NEAR(g.calls("SetScreenSeen").at(0).at, 1.15, kFrame * 1.01);
  EXPECT_EQ(g.calls("SetScreenSeen").at(0).args["letter"], "aeen");
}

TEST(HoneyPancakes, HoneyLandingOnAPancakeCountsAndRidesOnIt) {
  Honey g;
  HoneyDecorate_Pancake* p = g.right();
  p->transform().set_position({0, -2, 0});
  g.obj("Spoon")->transform().set_position({0, 3, 0});
  g.t.step(10);
  g.m->DropHoney();
  // The drop forms after 0.1 s at y 3 - 0.5 = 2.5 and falls 4.25 units to the pancake's top at
  // -1.75, about 0.43 s at speed 10. Meanwhile the pancake crawls left at 18 * 0.08 = 1.44 units a
  // second, so only some landings are asked for, not all three.
  g.to(g.at() + 1.0);
  EXPECT_GT(p->particlesLanded, 0);
  int riding = 0;
  for (eng::Transform* c : p->transform().children())
    if (eng::RigidBody* rb = c->object()->get_component<eng::RigidBody>()) riding += rb->is_kinematic();
  // The pancake's own picture children have no body, so each kinematic body found is a particle
  // that stuck. Equal numbers mean that every counted landing left its particle on the pancake.
  EXPECT_EQ(riding, p->particlesLanded);
}
