// The lemon squeeze game: a cup counts the juice inside at once, the chest is enabled by both
// managers, five right cups end the game once, and the outgoing batch can no longer decide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/puzzle/lemon_squeeze/LamSqueeze_GameManager.h"
#include "tests/minigames/puzzle_fixture.h"

using puzzle_fixture::Builder;
using puzzle_fixture::Game;
using puzzle_fixture::kFrame;
using GM = LamSqueeze_GameManager;
using CM = LamSqueeze_CupsManager;

namespace {

// The delete zone is a child that starts inactive, so a test can tell when the game switches it
// on. It is built before the cup's script because that script holds a reference to it.
std::string cup(int maxFill) {
  Builder b;
  const int c = b.obj("Cup", 0);
  b.comp(c, "SpriteRenderer");
  b.comp(c, "AudioSource");
  b.comp(c, "RigidBody", {{"body_type", "Kinematic"}});
  b.comp(c, "BoxCollider", {{"size", {2, 2}}, {"is_trigger", true}});
  const int zone = b.obj("Zone", c, {{"active", false}});
  const int d = b.comp(zone, "LamSqueeze_DeleteInsideCollider");
  b.comp(c, "LamSqueeze_Cup", {{"maxFillCount", maxFill}, {"particleDeleter", Builder::ref(d)},
                               {"fluidDropSound", Builder::asset("Clip/Drip")}});
  return b.text();
}

// Five bare slots, at x 0, 2.5, 5, 7.5 and 10 from the container's own origin. That is enough for
// the largest batch the tests reach, which is five cups.
std::string container() {
  Builder b;
  const int c = b.obj("Batch", 0);
  for (int k = 0; k < 5; ++k) b.obj("Slot" + std::to_string(k), c, {{"transform", Builder::at(2.5f * k, 0)}});
  return b.text();
}

// The container starts at x 20 (the belt's right); the monster at the left.
std::string scene() {
  // Whatever a manager refers to is built first, since a reference needs the id that obj or comp
  // returned.
  Builder b;
  lesson_fixture::camera(b);
  const int lemon = b.obj("Lemon", 0, {{"transform", Builder::at(0, 3)}});
  const int pool = b.obj("LiquidPool", 0);
  const int hive = b.obj("ParticleToHive", 0, {{"transform", Builder::at(-6, 4)}});
  const int slurp = b.obj("MonsterSlurp", 0);
  const int acc = b.comp(slurp, "VectorAnimationPlayer", {{"timeline", Builder::asset("Fx/Monster")}});
  const int slurpAudio = b.comp(slurp, "AudioSource", {{"clip", Builder::asset("Clip/Slurp")}});
  const int reject = b.obj("MonsterReject", 0, {{"active", false}});
  const int rej = b.comp(reject, "VectorAnimationPlayer", {{"timeline", Builder::asset("Fx/Monster")}});
  const int cm = b.obj("Conveyor", 0, {{"transform", Builder::at(20, -2)}});
  b.comp(cm, "LamSqueeze_CupsManager",
         {{"cupPrefab", Builder::asset("Fx/Cup")}, {"correctLetterSprites", {Builder::asset("Fx/Right")}},
          {"wrongLetterSprites", {Builder::asset("Fx/Wrong")}}, {"cupsContainerPrefab", Builder::asset("Fx/Batch")},
          {"monsterSlurpAnimation", Builder::ref(acc)}, {"monsterRejectAnimation", Builder::ref(rej)},
          {"slurpAudioSource", Builder::ref(slurpAudio)}});
  const int music = b.obj("Music", 0);
  // Music runs from the start and loops, so finding it silent at the end of the game means that
  // something stopped it, not that the 0.4 s clip ran out.
  b.comp(music, "AudioSource", {{"clip", Builder::asset("Clip/Music")}, {"loop", true}, {"play_on_awake", true}});
  b.comp(music, "MusicLoopManager");
  const int m = b.obj("Manager", 0);
  b.comp(m, "AudioSource");
  b.comp(m, "LamSqueeze_GameManager",
         {{"lemon", Builder::ref(lemon)}, {"lemonDropPrefab", Builder::asset("Fx/Drop")}, {"liquidPool", Builder::ref(pool)},
          {"lemonDropOffset", {0, -0.5}}, {"particleToHive", Builder::ref(hive)},
          {"correctLetterSFX", Builder::asset("Clip/Right")}, {"wrongSFX", Builder::asset("Clip/Wrong")},
          {"tutorialAudio", Builder::asset("Clip/Tutorial")}});
  return b.text();
}

std::string drop() {
  Builder b;
  const int d = b.obj("Drop", 0);
  const int q = b.obj("Particle", d, {{"tag", "lemonParticle"}});
  // Without gravity a dropped particle does not fall by itself.
  b.comp(q, "RigidBody", {{"body_type", "Dynamic"}, {"gravity_scale", 0}});
  b.comp(q, "CircleCollider", {{"radius", 0.05}});
  return b.text();
}

// Every resource is registered before the scene that names it is opened, and the two managers are
// looked up only after that. A test can pass its own fill count; 85 is the default that the pours
// below are built around.
struct Lemon : Game {
  explicit Lemon(int maxFill = 85) : Game(false, ActiveLetter::lam) {
    for (const char* c : {"Clip/Drip", "Clip/Slurp", "Clip/Music", "Clip/Right", "Clip/Wrong", "Clip/Tutorial"})
      t.add_resource(c, "audio", R"({"length": 0.4})");
    for (const char* s : {"Fx/Right", "Fx/Wrong"}) t.add_resource(s, "sprite", R"({"size": [100, 100]})");
    t.add_resource("Fx/Monster", "vector", R"({"frame_count": 90})");
    t.add_resource("Fx/Cup", "prefab", cup(maxFill));
    t.add_resource("Fx/Batch", "prefab", container());
    t.add_resource("Fx/Drop", "prefab", drop());
    open("Lemon", scene());
    m = t.world().find_first<GM>();
    belt = t.world().find_first<CM>();
  }
  GM* m = nullptr;
  CM* belt = nullptr;
  // Reads the newest container at each call, so the result changes once the belt replaces its
  // batch. With no container it is empty.
  std::vector<LamSqueeze_Cup*> batch() {
    std::vector<LamSqueeze_Cup*> out;
    if (eng::Object* c = belt->upComingContainer.get()) out = c->get_components_in_children<LamSqueeze_Cup>(true);
    return out;
  }
  // Gives the first match in the current batch, or null if there is none. To follow a cup past a
  // replacement, keep the pointer from before it.
  LamSqueeze_Cup* pick(bool right) {
    for (LamSqueeze_Cup* c : batch())
      if (c->correctCup == right) return c;
    return nullptr;
  }
  // A juice particle (tagged, with its collider) as the physics hands it to the cup's trigger; its
  // collider is off, so it touches nothing by itself.
  eng::ContactInfo particle(const std::string& tag = "lemonParticle") {
    eng::Object* o = t.world().create_object("Juice");
    o->set_tag(tag);
    eng::CircleCollider* c = o->add_component<eng::CircleCollider>();
    c->set_enabled(false);
    return {c, nullptr, nullptr};
  }
  // Calls the trigger directly and steps no frames, so a whole pour happens at one moment of game
  // time. Each particle is a new one and stays inside until a test sends it out.
  void pour(LamSqueeze_Cup* c, int n) {
    for (int k = 0; k < n; ++k) c->on_trigger_enter(particle());
  }
  int particles() { return obj("LiquidPool")->transform().child_count(); }
};

}  // namespace

// The count is of juice inside now, not of all that ever entered: 84 in, 10 out gives 74, and 10
// more gives 84. By then 94 particles have entered, yet the cup is undecided until one more makes
// 85.
TEST(LemonSqueeze, ACupFillsOnlyWithEnoughJuiceInsideAtOnce) {
  Lemon g;
  LamSqueeze_Cup* c = g.pick(true);
  ASSERT_NE(c, nullptr);
  std::vector<eng::ContactInfo> in;
  for (int k = 0; k < 84; ++k) {
    in.push_back(g.particle());
    c->on_trigger_enter(in.back());
  }
  EXPECT_EQ(c->cupFillAmount(), 84);
  EXPECT_EQ(in[0].object()->transform().parent(), &c->transform());  // the juice rides in the cup
  for (int k = 0; k < 10; ++k) c->on_trigger_exit(in[static_cast<size_t>(k)]);
  EXPECT_EQ(in[0].object()->transform().parent(), nullptr);
  EXPECT_EQ(c->count, 74);
  c->on_trigger_enter(g.particle("Untagged"));  // only juice counts
  g.pour(c, 10);
  EXPECT_EQ(c->count, 84);
  EXPECT_FALSE(c->calledFinalize);
  EXPECT_EQ(GM::cupsCount, 1);
  g.pour(c, 1);  // the 85th at once decides
  EXPECT_TRUE(c->calledFinalize);
  EXPECT_EQ(GM::cupsCount, 2);
  EXPECT_EQ(CM::CurrentSelectedCup.get(), &c->transform());
  // The drop sound comes at most every 0.1 s, its pitch rising with the fill, capped at 1.5.
  g.t.step(7);
  // This takes the count from 85 to 90, past the fill count, so the pitch must be at its cap.
  g.pour(c, 5);
  EXPECT_EQ(GM::cupsCount, 2);  // decided once
  EXPECT_FLOAT_EQ(c->object()->get_component<eng::AudioSource>()->pitch(), 1.5f);
  // 2 s later particles leaving are no longer counted out.
  const double filled = g.at();
  // The clock was read after the frames stepped above, so 2.1 s from there is surely more than 2 s
  // after the cup was decided.
  g.to(filled + 2.1);
  EXPECT_TRUE(c->finalized);
  const int now = c->count;
  c->on_trigger_exit(g.particle());
  EXPECT_EQ(c->count, now);
}

// A fill count of 0 means the cup can't be filled, not that it is full at once. A bare "count has
// reached the maximum" check would decide on the first particle.
TEST(LemonSqueeze, ACupWithoutAFillCountCountsButNeverFills) {
  Lemon g(0);
  LamSqueeze_Cup* c = g.pick(true);
  g.pour(c, 200);
  EXPECT_EQ(c->count, 200);
  EXPECT_FALSE(c->calledFinalize);
  EXPECT_EQ(GM::cupsCount, 1);
}

TEST(LemonSqueeze, BothManagersEnableTheChestWithTheSmallTrail) {
  Lemon g;
  g.t.step(2);
  const auto chest = g.calls("EnableChest");
  ASSERT_EQ(chest.size(), 2u);
  // Both calls must carry the same arguments, so it doesn't matter which manager came first.
  for (const auto& c : chest) {
    EXPECT_EQ(c.args["distanceFromCamera"], 100) << c.args.dump();
    EXPECT_EQ(c.args["orderInLayer"], 10) << c.args.dump();
    EXPECT_FALSE(c.args["camera"].is_null());
  }
}

TEST(LemonSqueeze, ARightCupIsTrailedAtOnceAndSlurpedEmptyThroughItsZone) {
  Lemon g;
  LamSqueeze_Cup* c = g.pick(true);
  g.pour(c, 85);
  g.t.step(1);
  const auto trail = g.calls("CollectToChest");
  ASSERT_EQ(trail.size(), 1u);  // sent when asked for, before the monster has arrived
  EXPECT_EQ(trail[0].args["duration"], 2.5);
  eng::Object* zone = c->particleDeleter.get()->object();
  // The first argument is a point in game time, not a span. A condition that never held has no
  // entry in the result, which is why count is asserted before at is used.
  const auto when = g.first_times(12, {{"slurp", [&] { return CM::emptyCorrectCup; }},
                                       {"zone", [&] { return zone->active_self(); }},
                                       {"ended", [&] { return g.belt->requestedAnimations && !g.belt->centerCups; }}});
  ASSERT_TRUE(when.count("slurp"));
  ASSERT_TRUE(when.count("zone"));
  // One frame of difference is allowed, with 1% on top for rounding.
  EXPECT_NEAR(when.at("zone"), when.at("slurp"), kFrame * 1.01);
  ASSERT_TRUE(when.count("ended"));
  // Both flags are static and must be down again once the cup has been emptied, or they would
  // carry over into the next batch.
  EXPECT_FALSE(CM::emptyCorrectCup);
  EXPECT_FALSE(CM::stopSqueezingLemon);
  EXPECT_TRUE(g.calls("OnIncorrect").empty());
}

TEST(LemonSqueeze, AWrongCupIsRejectedWithoutATrailAndCarriedOffAtFullSpeed) {
  Lemon g;
  g.pour(g.pick(true), 85);
  g.to(14);  // the second batch: one right, one wrong
  ASSERT_EQ(g.batch().size(), 2u);
  // The right cup of the first batch has already sent a trail, so the wrong cup is checked against
  // this number and not against zero.
  const size_t trails = g.calls("CollectToChest").size();
  g.pour(g.pick(false), 85);
  // The right cup raised this from 1 to 2; a wrong one leaves it there, in step with the next
  // batch again having two cups.
  EXPECT_EQ(GM::cupsCount, 2);
  ASSERT_EQ(g.calls("OnIncorrect").size(), 1u);
  EXPECT_TRUE(g.belt->wrongCupFilled);
  // The limit of 600 frames makes a belt that never stops centering fail the assertion below
  // instead of hanging the test.
  for (int k = 0; k < 600 && g.belt->centerCups; ++k) g.t.step(1);
  ASSERT_FALSE(g.belt->centerCups);
  g.t.step(30);
  ASSERT_TRUE(g.belt->wrongCupFilled);
  EXPECT_GT(g.belt->conveyorSpeed, 0.5f);  // speeding up to 1, not crawling at the steering's pace
  EXPECT_EQ(g.calls("CollectToChest").size(), trails);
  const auto next = g.first_times(g.at() + 10, {{"replaced", [&] { return !g.belt->wrongCupFilled; }}});
  ASSERT_TRUE(next.count("replaced"));
  EXPECT_EQ(g.batch().size(), 2u);  // the same size again
}

// Round n has n cups, and filling its right one brings a batch of n + 1. The fifth leaves the loop
// without waiting for a sixth, and its time is what the end screen's 3.5 s delay is measured from.
TEST(LemonSqueeze, FiveRightCupsEndTheGameOnceAndSqueezingIsRefusedFromThen) {
  Lemon g;
  double fifth = 0;
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(g.batch().size(), static_cast<size_t>(n));
    g.pour(g.pick(true), 85);
    if (n == 5) {
      fifth = g.at();
      break;
    }
    const auto when = g.first_times(g.at() + 20, {{"next", [&] { return g.batch().size() == static_cast<size_t>(n + 1); }}});
    ASSERT_TRUE(when.count("next"));
  }
  // Another cup filling meanwhile starts no second end.
  g.pour(g.pick(false), 85);
  // Squeezing is asked for before the end as well, so that the refusal afterwards is compared with
  // a lemon that was already in use.
  g.m->StartMovingLemon();
  g.to(fifth + 3.4);
  EXPECT_FALSE(GM::gameEnded);
  // Counted 0.2 s before the later check, across the moment the game ends. One drop may still fall
  // in that gap, hence the allowance of 1 below; after the refusal the number must not change at
  // all.
  const int before = g.particles();
  g.to(fifth + 3.6);
  const auto end = g.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(end[0].at - fifth, 3.5, kFrame * 1.01);
  EXPECT_EQ(end[0].args["playSpeedEnding"], true);
  EXPECT_EQ(end[0].args["showMonster"], false);
  EXPECT_TRUE(GM::gameEnded);
  EXPECT_FALSE(g.obj("Music")->get_component<eng::AudioSource>()->is_playing());
  // Squeezing is refused and no batch is added; the belt keeps going.
  g.m->StartMovingLemon();
  const int after = g.particles();
  g.t.step(30);
  EXPECT_LE(after - before, 1);
  EXPECT_EQ(g.particles(), after);
  eng::Object* last = g.belt->upComingContainer.get();
  g.belt->SpawnNewBatchOfCups(3);
  EXPECT_EQ(g.belt->upComingContainer.get(), last);
  // A long wait, so that an end started late by the extra cup would show up as a second call.
  g.to(fifth + 40);
  EXPECT_EQ(g.calls("ShowEndScreen").size(), 1u);
}

// The cup is picked before its container is moved, because pick would afterwards search the new
// batch.
TEST(LemonSqueeze, TheOutgoingBatchIsFinalizedFromTheFirstReplacementAndCannotDecide) {
  Lemon g;
  LamSqueeze_Cup* first = g.pick(true);
  eng::Object* old = g.belt->upComingContainer.get();
  old->transform().set_position({-19 - 20, -2, 0});  // past the edge without filling
  g.t.step(1);
  ASSERT_NE(g.belt->upComingContainer.get(), old);
  EXPECT_TRUE(first->finalized);  // the first batch's cup too
  // 85 would be enough for a cup still in play, so it is the finalized state that blocks the
  // decision here.
  g.pour(first, 85);              // filling on its way out decides nothing
  EXPECT_FALSE(first->calledFinalize);
  EXPECT_EQ(GM::cupsCount, 1);
  EXPECT_NE(CM::CurrentSelectedCup.get(), &first->transform());
  // Once that container is gone the belt steers by the newest batch's right cup.
  g.to(g.at() + 3);
  EXPECT_EQ(g.belt->containerToBeDeleted.get(), nullptr);
  // Picked afresh: the earlier cup belonged to the container that is now gone, and its pointer
  // must not be used any more.
  LamSqueeze_Cup* now = g.pick(true);
  ASSERT_NE(now, nullptr);
  const float x = now->transform().position().x;
  g.t.step(1);
  EXPECT_LT(now->transform().position().x, x);
}

TEST(LemonSqueeze, TheZonesRemoveWhatEntersThemButNeverTheirOwnCup) {
  Lemon g;
  LamSqueeze_Cup* c = g.pick(true);
  LamSqueeze_DeleteInsideCollider* d = c->particleDeleter.get();
  ASSERT_NE(d, nullptr);
  eng::ContactInfo stray = g.particle("Untagged");
  // A handle reads null once its object is destroyed, whereas the collider pointer in the contact
  // would dangle. It has to be taken while the object still exists.
  eng::Handle<eng::Object> h(stray.object());
  d->on_trigger_enter(stray);  // any tag
  // The zone is a child of the cup, so it can meet the cup's own collider; deleting that object
  // would take the whole cup away.
  eng::ContactInfo own{c->object()->get_component<eng::Collider>(), nullptr, nullptr};
  d->on_trigger_enter(own);
  g.t.step(1);
  EXPECT_EQ(h.get(), nullptr);
  EXPECT_NE(g.pick(true), nullptr);
  // The garbage zone takes juice only: untagged at once, gone 1.2 s later.
  LamSqueeze_GarbageHandler* garbage = g.t.world().create_object("Garbage")->add_component<LamSqueeze_GarbageHandler>();
  eng::ContactInfo juice = g.particle(), other = g.particle("Untagged");
  eng::Handle<eng::Object> j(juice.object()), o(other.object());
  garbage->on_trigger_enter(juice);
  garbage->on_trigger_enter(other);
  // Losing the tag at once matters because cups count by tag: during the 1.2 s before it
  // disappears, this particle can no longer add to a fill.
  EXPECT_EQ(j.get()->tag(), "Untagged");
  const double at = g.at();
  const auto when = g.first_times(at + 2, {{"gone", [&] { return j.get() == nullptr; }}});
  ASSERT_TRUE(when.count("gone"));
  EXPECT_NEAR(when.at("gone") - at, 1.2, kFrame * 1.01);
  // Checked after the full wait, so a delayed removal of the untagged object would be caught too.
  EXPECT_NE(o.get(), nullptr);
}
