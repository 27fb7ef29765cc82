// The milk bowls game: where bowls come from, the kinds they carry, the pull to the middle and the
// drinking sequence with its timings, the answers, the single end and the bowls that scroll away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/puzzle/milk_bowls/MilkDrinking_GameManager.h"
#include "tests/minigames/puzzle_fixture.h"

using puzzle_fixture::Builder;
using puzzle_fixture::Game;
using puzzle_fixture::json;
using puzzle_fixture::kFrame;
using GM = MilkDrinking_GameManager;
using Spawner = MilkDrinking_BowlSpawner;
using SubClip = Shared_AnimationPlayer::SubClip;

namespace {

json sub(int a, int b) { return {{"startFrame", a}, {"endFrame", b}}; }

// Prefab text for one bowl. Each variant list holds a single sprite, so whichever variant is
// picked the result is known and a test can expect Fx/Back2. The order of wrongLetters matters:
// Setup(false, 1) is expected to show Fx/W1.
std::string bowl() {
  Builder b;
  const int o = b.obj("Bowl", 0);
  b.comp(o, "BoxCollider", {{"size", {2, 1.5}}});
  const int front = b.comp(b.obj("Front", o), "SpriteRenderer", {{"sprite", Builder::asset("Fx/Front")}});
  const int back = b.comp(b.obj("Back", o), "SpriteRenderer", {{"sprite", Builder::asset("Fx/Back")}});
  const int letter = b.comp(b.obj("Letter", o), "SpriteRenderer");
  // The milk needs no component, because the bowl refers to its transform and the tests read the
  // level as that transform's local y, which is -2 once the bowl is empty.
  const int milk = b.obj("Milk", o);
  b.comp(o, "MilkDrinking_Bowl",
         {{"frontPartSpriteRenderer", Builder::ref(front)}, {"backPartSpriteRenderer", Builder::ref(back)},
          {"letterSpriteRenderer", Builder::ref(letter)}, {"milkPartTransform", Builder::ref(milk)},
          {"bowlVariantsFront", {Builder::asset("Fx/Front2")}}, {"bowlVariantsBack", {Builder::asset("Fx/Back2")}},
          {"correctLetter", Builder::asset("Fx/Right")},
          {"wrongLetters", {Builder::asset("Fx/W0"), Builder::asset("Fx/W1"), Builder::asset("Fx/W2")}}});
  return b.text();
}

std::string scene() {
  Builder b;
  lesson_fixture::camera(b);
  const int sp = b.obj("Spawner", 0);
  b.comp(sp, "MilkDrinking_BowlSpawner", {{"bowlPrefab", Builder::asset("Fx/Bowl")}, {"spawnHeight", -2}});
  const int cat = b.obj("Cat", 0);
  // The head starts at the cat's idlePosition (0, 1) and goes down to (0, 0), so its local y alone
  // tells the tests whether it is up or down.
  const int head = b.obj("Head", cat, {{"transform", Builder::at(0, 1)}});
  b.comp(head, "VectorAnimationPlayer", {{"timeline", Builder::asset("Fx/Head")}});
  const int anim = b.comp(head, "Shared_AnimationPlayer", {{"clip", sub(1, 5)}});
  b.comp(cat, "MilkDrinking_CatController",
         {{"catHeadAnimation", Builder::ref(anim)}, {"catHeadTransform", Builder::ref(head)}, {"idlePosition", {0, 1}},
          {"drinkingPosition", {0, 0}}, {"idleClip", sub(1, 5)}, {"headDownClip", sub(6, 10)}, {"drinkClip", sub(11, 20)},
          {"headUpClip", sub(21, 25)}, {"acceptClip", sub(26, 30)}, {"rejectClip", sub(31, 35)}});
  const int fx = b.obj("WrongFx", 0);
  b.comp(fx, "ParticleSystem", {{"play_on_awake", false}});
  const int music = b.obj("Music", 0);
  b.comp(music, "AudioSource", {{"clip", Builder::asset("Clip/Music")}, {"loop", true}, {"play_on_awake", true}});
  b.comp(music, "MusicLoopManager");
  const int m = b.obj("Manager", 0);
  b.comp(m, "AudioSource");
  b.comp(m, "MilkDrinking_GameManager",
         {{"tutorialAudio", Builder::asset("Clip/Tutorial")}, {"catDrinkingMilkSFX", Builder::asset("Clip/Drink")},
          {"buzzSound", Builder::asset("Clip/Buzz")}, {"correctLetterSound", Builder::asset("Clip/Right")},
          {"wrongParticleEffect", Builder::ref(fx)}});
  return b.text();
}

struct Milk : Game {
  // Resources are registered before open(), since the scene and the prefab name them by path, and
  // the component pointers are looked up after it, once the objects exist.
  explicit Milk(bool firstVisit = false) : Game(firstVisit, ActiveLetter::haaa) {
    for (const char* c : {"Clip/Music", "Clip/Drink", "Clip/Buzz", "Clip/Right"}) t.add_resource(c, "audio", R"({"length": 0.5})");
    t.add_resource("Clip/Tutorial", "audio", R"({"length": 2})");
    for (const char* s : {"Fx/Front", "Fx/Back", "Fx/Front2", "Fx/Back2", "Fx/Right", "Fx/W0", "Fx/W1", "Fx/W2"})
      t.add_resource(s, "sprite", R"({"size": [100, 100]})");
    t.add_resource("Fx/Head", "vector", R"({"frame_count": 35})");
    t.add_resource("Fx/Bowl", "prefab", bowl());
    open("Milk", scene());
    m = t.world().find_first<GM>();
    spawner = t.world().find_first<Spawner>();
    cat = t.world().find_first<MilkDrinking_CatController>();
  }
  GM* m = nullptr;
  Spawner* spawner = nullptr;
  MilkDrinking_CatController* cat = nullptr;
  std::vector<MilkDrinking_Bowl*> bowls() { return t.world().find_all<MilkDrinking_Bowl>(); }
  // Needs a bowl to have spawned and still be alive, as the handle is dereferenced directly; on a
  // repeat visit the first one comes at 0.5 s.
  MilkDrinking_Bowl* newest() { return spawner->lastSpawnedBowl.get()->object()->get_component<MilkDrinking_Bowl>(); }
  // Counts over the whole audio record, not since the last call. Clips are recorded without their
  // folder, so Clip/Drink is counted as "Drink".
  int count(const std::string& clip) {
    int n = 0;
    for (const auto& r : eng::audio().record()) n += r.op == "one_shot" && r.clip == clip;
    return n;
  }
};

}  // namespace

TEST(MilkBowls, BowlsComeFromThirtyTwelveApartAndTheFirstIsRight) {
  Milk g;
  g.to(0.5 + kFrame);
  ASSERT_EQ(g.bowls().size(), 1u);
  MilkDrinking_Bowl* first = g.newest();
  EXPECT_TRUE(first->correct);
  EXPECT_NEAR(first->transform().position().y, -2, 1e-5);
  EXPECT_NEAR(first->transform().position().x, 30, 0.11);
  g.to(2.5 + kFrame);
  ASSERT_EQ(g.bowls().size(), 2u);
  // The previous bowl moved 12 units at -6 in 2 s: the new one comes at max(30, 18 + 12).
  EXPECT_NEAR(g.newest()->transform().position().x, 30, 0.11);
  EXPECT_NEAR(first->transform().position().x, 18, 0.11);
  // Pulled near: the next keeps 12 units to it.
  first->transform().set_position({25, -2, 0});
  g.to(4.5 + kFrame);
  EXPECT_NEAR(g.newest()->transform().position().x - g.bowls()[1]->transform().position().x, 12, 0.2);
}

TEST(MilkBowls, EveryFourBowlsAfterTheFirstHoldOneRightBowl) {
  Milk g;
  std::vector<int> kinds;
  // Draws straight from the generator before the first bowl spawns at 0.5 s, so kinds[0] is the
  // game's opening draw. The 13 draws are that one plus three groups of four; -1 stands for a
  // right bowl and 0 to 2 for a wrong letter.
  for (int i = 0; i < 13; ++i) kinds.push_back(g.spawner->GenerateRandomBowlCorrectness());
  EXPECT_EQ(kinds[0], -1);
  for (int k = 0; k < 3; ++k) {
    // Group k covers draws 1 + 4k to 4 + 4k, so 5 to 8 for k = 1. Sorting removes the order inside
    // the group, which may vary, and leaves which kinds it holds.
    std::vector<int> group(kinds.begin() + 1 + 4 * k, kinds.begin() + 5 + 4 * k);
    std::sort(group.begin(), group.end());
    EXPECT_EQ(group, (std::vector<int>{-1, 0, 1, 2})) << k;
  }
}

TEST(MilkBowls, APressedBowlIsPulledToTheMiddleAndTheCatDrinksIt) {
  Milk g;
  g.to(0.6);
  MilkDrinking_Bowl* b = g.newest();
  b->transform().set_position({6, -2, 0});
  g.spawner->DrinkBowl(&b->transform());
  const double pressed = g.at();
  float stillX = 99;
  SubClip nod{};
  // Each condition gets the time at which it first holds, so none may hold too early. The head is
  // also up before the sequence, so "up" waits for the drinking sound; "rolling" relies on
  // DrinkBowl having already changed the belt speed from its default. "still" stores the bowl's x
  // as it is tested, for the check below.
  const auto when = g.first_times(pressed + 6, {
      {"still", [&] { stillX = b->transform().position().x; return std::abs(Spawner::conveyorSpeed) <= 0.05f; }},
      {"nod", [&] { nod = g.cat->catHeadAnimation.get()->CurrentPlayingClip(); return nod == SubClip{26, 30}; }},
      {"down", [&] { return g.cat->catHeadTransform.get()->local_position().y <= 1e-6f; }},
      {"drink", [&] { return g.count("Drink") > 0; }},
      {"empty", [&] { return b->drank && std::abs(b->milkPartTransform.get()->local_position().y + 2) < 1e-5f; }},
      {"up", [&] { return g.count("Drink") > 0 && g.cat->catHeadTransform.get()->local_position().y >= 1 - 1e-6f; }},
      {"answer", [&] { return !g.calls("CollectToChest").empty(); }},
      {"rolling", [] { return Spawner::conveyorSpeed == Spawner::DefaultConveyorSpeed; }}});
  EXPECT_NEAR(stillX, 0, 1.0 / 120 + 1e-4);
  // Most checks measure from the drinking sound. Taking it as 0, the belt stands still at -0.2,
  // the bowl is empty at 1.0, the head is up and nods at 1.15, the answer falls at 2.0 and the
  // belt rolls again at 3.0.
  const double d = when.at("drink");
  EXPECT_NEAR(d - when.at("still"), 0.2, kFrame * 1.01);
  EXPECT_NEAR(when.at("down") - when.at("still"), 0.2, 2 * kFrame);
  EXPECT_NEAR(when.at("empty") - d, 1.0, 2 * kFrame);
  EXPECT_NEAR(when.at("up") - d, 1.0 + 0.15, 2 * kFrame);
  EXPECT_NEAR(when.at("answer") - d, 2.0, kFrame * 1.01);
  EXPECT_NEAR(when.at("rolling") - when.at("answer"), 1.0, 2 * kFrame);
  EXPECT_NEAR(when.at("nod") - when.at("up"), 0, kFrame * 1.01);  // the accepting nod once the head is up
  EXPECT_EQ(g.calls("CollectToChest")[0].args["duration"], 1.5);
  EXPECT_EQ(g.m->bowlsDrank, 1);
  EXPECT_FALSE(g.spawner->stopSpawning);
}

TEST(MilkBowls, PullsComeFromEitherSideAndPressesDuringASequenceOrOnADrunkBowlAreIgnored) {
  for (float from : {6.0f, -4.0f}) {
    SCOPED_TRACE(from);
    Milk g;
    g.to(2.6);
    auto bs = g.bowls();
    ASSERT_GE(bs.size(), 2u);
    bs[0]->transform().set_position({from, -2, 0});
    g.spawner->DrinkBowl(&bs[0]->transform());
    g.t.step(1);
    // The belt itself carries the bowl to the middle at 0, so its direction depends on the side:
    // from 6 the speed is negative, from -4 positive.
    EXPECT_EQ(Spawner::conveyorSpeed < 0, from > 0);
    g.spawner->DrinkBowl(&bs[1]->transform());  // ignored: a sequence runs
    g.to(g.at() + 5);
    EXPECT_TRUE(bs[0]->drank);
    EXPECT_FALSE(bs[1]->drank);
    g.spawner->DrinkBowl(&bs[0]->transform());  // drunk already
    EXPECT_FALSE(g.spawner->stopSpawning);
  }
}

TEST(MilkBowls, AWrongBowlIsRejectedAndCostsNothing) {
  Milk g;
  g.to(0.6);
  MilkDrinking_Bowl* b = g.newest();
  b->Setup(false, 1);
  EXPECT_EQ(b->letterSpriteRenderer.get()->sprite->path(), "Fx/W1");
  EXPECT_EQ(b->backPartSpriteRenderer.get()->sprite->path(), "Fx/Back2");
  b->transform().set_position({1, -2, 0});
  g.spawner->DrinkBowl(&b->transform());
  const auto when = g.first_times(g.at() + 4, {{"shake", [&] {
    return g.cat->catHeadAnimation.get()->CurrentPlayingClip() == SubClip{31, 35}; }}});
  EXPECT_TRUE(when.count("shake"));
  EXPECT_EQ(g.calls("OnIncorrect").size(), 1u);
  EXPECT_EQ(g.count("Buzz"), 1);
  EXPECT_TRUE(g.calls("CollectToChest").empty());
}

TEST(MilkBowls, TheSeventhRightBowlFreezesTheBeltAndEndsTheGameOnce) {
  Milk g;
  g.to(0.6);
  double seventh = 0;
  for (int n = 1; n <= 7; ++n) {
    MilkDrinking_Bowl* b = g.newest();
    // After the first, one bowl in four is right, so each is made right by hand; starting at 0.5
    // keeps the pull to the middle short.
    b->Setup(true, 0);
    b->transform().set_position({0.5f, -2, 0});
    g.spawner->DrinkBowl(&b->transform());
    const auto when = g.first_times(g.at() + 5, {{"counted", [&] { return g.m->bowlsDrank == n; }}});
    ASSERT_TRUE(when.count("counted")) << n;
    seventh = when.at("counted");
    // The belt rolls again 1.0 s after an answer and presses during a sequence are ignored, so the
    // next round waits 1.5 s. The seventh round skips the wait so that the frozen position is read
    // at once.
    if (n < 7) g.to(g.at() + 1.5);
  }
  EXPECT_TRUE(GM::gameEnded);
  const float x = g.newest()->transform().position().x;
  g.to(seventh + 3);
  EXPECT_FLOAT_EQ(g.newest()->transform().position().x, x);  // frozen
  const auto end = g.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(end[0].at - seventh, 1.0, kFrame * 1.01);
  EXPECT_EQ(end[0].args["playSpeedEnding"], false);
  EXPECT_EQ(end[0].args["showMonster"], true);
  EXPECT_FALSE(g.obj("Music")->get_component<eng::AudioSource>()->is_playing());
}

TEST(MilkBowls, NoBowlDuringTheInstructionAndBowlsPastTheLeftBoundAreGone) {
  Milk g(true);
  // The instruction clip lasts until 0.5 + 0.65 + 2 = 3.15 s, so it is still on here. gameEnded is
  // also true at this stage: it means that play is held, not that a game was finished.
  g.to(3.0);
  EXPECT_TRUE(g.bowls().empty());
  EXPECT_TRUE(GM::gameEnded);
  // 5.9 s in all: late enough for the first bowl after the instruction and too early for the
  // second.
  g.to(0.5 + 0.65 + 2 + 0.65 + 2.1);
  ASSERT_EQ(g.bowls().size(), 1u);
  MilkDrinking_Bowl* b = g.newest();
  // A handle becomes null when its bowl is destroyed, whereas the raw pointer b would dangle and
  // could not be tested.
  eng::Handle<MilkDrinking_Bowl> h(b);
  b->transform().set_position({-29.99f, -2, 0});
  g.t.step(2);
  EXPECT_EQ(h.get(), nullptr);
}
