// The matching game: the timings of a repeat and a first visit, drags judged on the slots, the level
// passes and the single end, and the class flags a previous visit leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/puzzle/matching/Matching_GameManager.h"
#include "minigames/puzzle/matching/Matching_ItemController.h"
#include "minigames/puzzle/matching/Matching_Letter.h"
#include "support/end_screen.h"
#include "tests/minigames/puzzle_fixture.h"

using puzzle_fixture::Builder;
using puzzle_fixture::Game;
using puzzle_fixture::json;
using puzzle_fixture::kFrame;

namespace {

// Slots 0..2 at x -4, 0, 4 (y 1.5); the clip of every index of slot k is "Clip/Slot<k>" (0.8, 1.2,
// 1.0 s). Items 0..5 in a row at y -3.5, item i matching index i. slotTable replaces the solved pictures.
std::string scene(const std::string& slotTable) {
  // Builds the scene as text. Each obj and comp call returns an id that later calls use as parent
  // or reference, so parts are made before whatever points at them and the manager comes last.
  Builder b;
  lesson_fixture::camera(b);
  const int mgr = b.obj("Manager", 0);
  const int music = b.obj("Music", 0);
  // Loops from the start of the scene, so finding it silent at the end shows that the game stopped
  // it.
  b.comp(music, "AudioSource", {{"clip", Builder::asset("Clip/Music")}, {"loop", true}, {"play_on_awake", true}});
  b.comp(music, "MusicLoopManager");
  json slots = json::array();
  for (int k = 0; k < 3; ++k) {
    const int s = b.obj("Slot" + std::to_string(k), 0, {{"transform", Builder::at(-4.0f + 4.0f * k, 1.5f)}});
    const int bg = b.comp(s, "SpriteRenderer", {{"sprite", Builder::asset("Fx/Back")}});
    const int l = b.obj("Picture", s);
    const int lr = b.comp(l, "SpriteRenderer", {{"sprite", Builder::asset("Fx/Letter")}});
    b.comp(s, "BoxCollider", {{"size", {2, 2}}, {"is_trigger", true}});
    // Each slot gets a full list of six entries, because any slot can be asked to show any of the
    // six indices.
    json sprites = json::array(), solved = json::array(), clips = json::array(), colours = json::array();
    for (int i = 0; i < 6; ++i) {
      sprites.push_back(Builder::asset("Fx/Letter"));
      solved.push_back(Builder::asset("Fx/Solved"));
      clips.push_back(Builder::asset("Clip/Slot" + std::to_string(k)));
      colours.push_back({0.1 * i, 0.5, 0.9, 1});
    }
    // The solved pictures can be replaced by a shorter list, which leaves the higher indices
    // without one. correspondingIndex is the slot's place and stays k whatever index it shows.
    json f = {{"backgroundSpriteRenderer", Builder::ref(bg)}, {"letterSpriteRenderer", Builder::ref(lr)},
              {"unsolvedLetterSprites", sprites}, {"solvedLetterSprites", slotTable.empty() ? solved : json::parse(slotTable)},
              {"letterCorrespondingAudio", clips}, {"backgroundColors", colours}, {"correspondingIndex", k}};
    slots.push_back(Builder::ref(b.comp(s, "Matching_Letter", f)));
  }
  for (int i = 0; i < 6; ++i) {
    // Spreads the items from x -7.5 for item 0 to 7.5 for item 5, well below the slots, so an item
    // at rest touches none of them.
    const int it = b.obj("Item" + std::to_string(i), 0, {{"tag", "MatchingItem"}, {"transform", Builder::at(-7.5f + 3.0f * i, -3.5f)}});
    b.comp(it, "RigidBody", {{"body_type", "Kinematic"}});
    b.comp(it, "BoxCollider", {{"size", {1, 1}}});
    b.comp(it, "AudioSource");
    b.comp(it, "Matching_ItemController", {{"itemIndex", i}, {"onSelectScale", {1.2, 1.2}}});
  }
  const int fx = b.obj("Right", 0);
  const int right = b.comp(fx, "ParticleSystem", {{"play_on_awake", false}});
  const int wfx = b.obj("Wrong", 0);
  const int wrong = b.comp(wfx, "ParticleSystem", {{"play_on_awake", false}});
  b.comp(mgr, "AudioSource");
  b.comp(mgr, "Matching_GameManager",
         {{"letters", slots}, {"correspondingLetter", "seen"}, {"particleOnCorrect", Builder::ref(right)},
          {"wrongParticle", Builder::ref(wrong)}, {"generalTutorialAudio", Builder::asset("Clip/General")},
          {"specificTutorialAudio", Builder::asset("Clip/Specific")}, {"wrongAnswerAudio", Builder::asset("Clip/Wrong")},
          {"levelPassAudio", Builder::asset("Clip/Pass")}});
  return b.text();
}

// Loads the scene on top of Game and gives the tests short ways to reach slots and items. The clip
// lengths are set here because the game's schedule is built from them.
struct Match : Game {
  explicit Match(bool firstVisit, float general = 1.5f, float specific = 2.5f, const std::string& table = "",
                 double dt = 1.0 / 60)
      : Game(firstVisit, ActiveLetter::seen, SceneName::Game1, {.dt = dt}) {
    const std::pair<const char*, float> clips[] = {{"Clip/Slot0", 0.8f}, {"Clip/Slot1", 1.2f}, {"Clip/Slot2", 1.0f},
                                                   {"Clip/General", general}, {"Clip/Specific", specific},
                                                   {"Clip/Wrong", 0.5f}, {"Clip/Pass", 0.7f}, {"Clip/Music", 4}};
    // The clips and pictures must be registered before open(), since the scene refers to them by
    // path.
    for (const auto& [path, len] : clips) t.add_resource(path, "audio", json{{"length", len}}.dump());
    for (const char* s : {"Fx/Back", "Fx/Letter", "Fx/Solved"}) t.add_resource(s, "sprite", R"({"size": [100, 100]})");
    open("Matching", scene(table));
    m = t.world().find_first<Matching_GameManager>();
  }
  Matching_GameManager* m = nullptr;
  Matching_Letter* slot(int k) { return obj("Slot" + std::to_string(k))->get_component<Matching_Letter>(); }
  // Searches inactive objects as well, because an item is switched off after a wrong drop or once
  // solved. Matches on itemIndex, not on the object's name; null if no item has it.
  Matching_ItemController* item(int i) {
    for (Matching_ItemController* c : t.world().find_all<Matching_ItemController>(true))
      if (c->itemIndex == i) return c;
    return nullptr;
  }
  // Press on the item, carry it to the slot over 20 frames, release.
  void drag(Matching_ItemController* it, Matching_Letter* s) {
    // The whole drag takes 23 frames, about 0.38 s at 60 frames a second: two to take hold, twenty
    // for the item to follow the finger, and one after the release for the drop to be judged.
    t.press_world(it->transform().position());
    t.step(2);
    t.move_world(s->transform().position());
    t.step(20);
    t.pointer_up();
    t.step(1);
  }
  void solveLevel() {
    // Reads each slot's letterIndex at the time of the drag, as the indices change from level to
    // level.
    for (int k = 0; k < 3; ++k) drag(item(slot(k)->letterIndex), slot(k));
  }
  int solvedCount() {
    int n = 0;
    for (int k = 0; k < 3; ++k) n += slot(k)->solved;
    return n;
  }
};

}  // namespace

TEST(Matching, RepeatVisitFillsTheSlotsFromHalfASecondAndOpensPlayAfterTheLastClip) {
  Match g(false);
  // Filled last slot first: slot 2 (clip 1.0 s) at 0.5, slot 1 (1.2 s) at 1.5, slot 0 (0.8 s) at 2.7.
  const auto when = g.first_times(4, {{"slot2", [&] { return g.slot(2)->animating; }},
                                      {"slot1", [&] { return g.slot(1)->animating; }},
                                      {"slot0", [&] { return g.slot(0)->animating; }},
                                      {"play", [&] { return Matching_GameManager::allowedToPlay; }}});
  // An event falls on the first frame at or after its time, so it may come up to a frame late; the
  // extra 1% allows for rounding.
  EXPECT_NEAR(when.at("slot2"), 0.5, kFrame * 1.01);
  EXPECT_NEAR(when.at("slot1"), 1.5, kFrame * 1.01);
  EXPECT_NEAR(when.at("slot0"), 2.7, kFrame * 1.01);
  // Play opens when the last clip ends: 2.7 + 0.8 = 3.5 s.
  EXPECT_NEAR(when.at("play"), 3.5, kFrame * 1.01);
  EXPECT_TRUE(g.calls("PlayMonsterInstruction").empty());
  // The three indices of the first level are distinct.
  std::vector<int> shown{g.slot(0)->letterIndex, g.slot(1)->letterIndex, g.slot(2)->letterIndex};
  // std::unique only drops neighbours that are equal, so the indices are sorted first.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(std::unique(shown.begin(), shown.end()), shown.end());
  ASSERT_EQ(g.calls("EnableChest").size(), 1u);
  EXPECT_EQ(g.calls("EnableChest")[0].args["distanceFromCamera"], 150);
}

TEST(Matching, PressesBeforePlayOpensAreIgnored) {
  Match g(false);
  // The press comes 0.3 s before play opens, but the release at about 3.57 s comes after it. The
  // drop must still fail, so it is the press that has to be refused.
  g.to(3.2);
  Matching_Letter* s = g.slot(2);
  g.drag(g.item(s->letterIndex), s);
  EXPECT_FALSE(s->solved);
  g.to(3.6);
  g.drag(g.item(s->letterIndex), s);
  EXPECT_TRUE(s->solved);
}

TEST(Matching, FirstVisitInstructionDemonstrationAndPlayTimes) {
  const float G = 1.5f, S = 2.5f;
  Match g(true, G, S);
  // Watches until half a second after play should open: 3.15 + 1.5 + 2.5 + 0.5 = 7.65 s.
  const auto when = g.first_times(3.15 + G + S + 0.5, {{"demo", [] { return Matching_GameManager::demoPlaying; }},
                                                     {"play", [] { return Matching_GameManager::allowedToPlay; }}});
  const auto ins = g.calls("PlayMonsterInstruction");
  ASSERT_EQ(ins.size(), 1u);
  // The monster is called at 2.5 s and takes 0.65 s to pop in, which is why the speech and the
  // seen mark are timed from 3.15 s.
  EXPECT_NEAR(ins[0].at, 2.5, kFrame * 1.01);
  EXPECT_EQ(ins[0].args["popInSpeed"], 0.65f);
  EXPECT_FLOAT_EQ(ins[0].args["talkingDuration"].get<float>(), G + S);
  const auto seen = g.calls("SetScreenSeen");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0].at, 3.15, kFrame * 1.01);
  EXPECT_EQ(seen[0].args["letter"], "seen");
  // The demonstration starts when the general clip ends, at 4.65 s, and play opens when the
  // specific clip ends, at 7.15 s.
  EXPECT_NEAR(when.at("demo"), 3.15 + G, kFrame * 1.01);
  EXPECT_NEAR(when.at("play"), 3.15 + G + S, kFrame * 1.01);
  // The demonstration carried the first slot's item there and back without solving it.
  EXPECT_EQ(g.solvedCount(), 0);
  Matching_ItemController* demo = g.m->demoItem.get();
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(demo->itemIndex, g.slot(0)->letterIndex);
  // A second after play opens the demonstration's item must be back at its starting place, ready
  // for the child.
  g.to(3.15 + G + S + 1);
  EXPECT_NEAR(demo->transform().position().x, demo->defaultPosition.x, 1e-4);
}

TEST(Matching, SkipDuringTheDemonstrationReleasesTheItemAndOpensPlay) {
  Match g(true, 1.0f, 3.0f);
  // With these clips the demonstration runs from 4.15 s to 7.15 s, so 4.5 s falls inside it while
  // the item is being carried.
  g.to(4.5);
  ASSERT_TRUE(Matching_GameManager::demoPlaying);
  Matching_ItemController* demo = g.m->demoItem.get();
  g.g->SkipTutorial();
  // Checked without a step in between: the skip has to change the flags and let go of the item
  // within the call itself.
  EXPECT_FALSE(Matching_GameManager::demoPlaying);
  EXPECT_TRUE(Matching_GameManager::allowedToPlay);
  EXPECT_FALSE(demo->selected);
  // Half a second for the released item to travel home.
  g.t.step(30);
  EXPECT_NEAR(demo->transform().position().y, demo->defaultPosition.y, 1e-3);
}

TEST(Matching, WrongDropHidesTheItemForHalfASecondAndCostsNothing) {
  Match g(false);
  g.to(3.6);
  Matching_Letter* s = g.slot(1);
  // The next index round the six, so 5 wraps to 0: always an item that exists and never the one
  // the slot wants.
  Matching_ItemController* wrong = g.item((s->letterIndex + 1) % 6);
  g.drag(wrong, s);
  // Taken one frame after the release, when the drop has just been judged; the hidden time is
  // counted from here.
  const double dropped = g.at();
  EXPECT_FALSE(s->solved);
  EXPECT_FALSE(wrong->object()->active_self());
  ASSERT_EQ(g.calls("OnIncorrect").size(), 1u);
  EXPECT_EQ(g.calls("OnIncorrect")[0].args["damage"], 1);
  const auto when = g.first_times(dropped + 1.2, {{"back", [&] { return wrong->object()->active_self(); }}});
  EXPECT_NEAR(when.at("back") - dropped, 0.5, kFrame * 1.01);
  g.to(dropped + 1.2);
  EXPECT_NEAR(wrong->transform().position().x, wrong->defaultPosition.x, 1e-4);
  EXPECT_NEAR(wrong->transform().local_scale().x, 1.0f, 1e-4);  // grown back to its starting scale
}

TEST(Matching, HeldItemSitsAtTheFingerOverASlotAndTheTargetIsClampedToTheBox) {
  Match g(false);
  g.to(3.6);
  Matching_ItemController* it = g.item(0);
  const eng::Vec3 home = it->transform().position();
  // The pointer stays down for the rest of the test, so each move below carries the same held
  // item.
  g.t.press_world(home);
  g.t.step(2);
  struct Case {
    eng::Vec3 finger;
    eng::Vec2 target;
  };
  // The box runs from -9.5 to 9.5 in x and from -1.6 to 2.5 in y. A finger at (-12, 4) is outside
  // on both axes and gives (-9.5, 2.5); one at (12, 1) is corrected in x only.
  const Case cases[] = {{{12, 1, 0}, {9.5f, 1}}, {{-12, 4, 0}, {-9.5f, 2.5f}}, {{0, -4.5f, 0}, {0, -1.6f}}};
  for (const Case& c : cases) {
    g.t.move_world(c.finger);
    g.t.step(15);
    // pos is the target the item is heading for, not where it is now; its real position is checked
    // over the slot below.
    EXPECT_NEAR(it->pos.x, c.target.x, 1e-3) << c.finger.x;
    EXPECT_NEAR(it->pos.y, c.target.y, 1e-3) << c.finger.y;
  }
  // Over slot 1 the item is exactly at the finger point.
  const eng::Vec3 over = g.slot(1)->transform().position() + eng::Vec3{0.3f, 0.2f, 0};
  g.t.move_world(over);
  g.t.step(15);
  EXPECT_TRUE(Matching_ItemController::selectedItemIsWithinRangeOfLetter);
  EXPECT_EQ(Matching_GameManager::letterSelected, 1);
  EXPECT_NEAR(it->transform().position().x, over.x, 2e-3);
  EXPECT_NEAR(it->transform().position().y, over.y, 2e-3);
  EXPECT_NEAR(it->transform().local_scale().x, 1.2f, 1e-4);
}

TEST(Matching, LevelPassesThenTheGameEndsOnceAfterTheThirdLevel) {
  Match g(false);
  g.to(3.6);
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    // Calls pile up over the three levels, so each level is checked by how many it adds.
    const size_t trailsBefore = g.calls("CollectToChest").size();
    g.solveLevel();
    const double done = g.at();
    EXPECT_FALSE(Matching_GameManager::allowedToPlay);
    const eng::Vec3 second = g.slot(1)->transform().position();
    // Copied before the letters change, as the slots will hold new indices by the time the solved
    // items come back.
    const std::vector<int> before{g.slot(0)->letterIndex, g.slot(1)->letterIndex, g.slot(2)->letterIndex};
    if (level < 3) {
      const auto when = g.first_times(done + 1.8, {{"change", [&] { return g.m->changingLetters; }},
                                                   {"back", [&] { return g.item(before[0])->object()->active_self(); }}});
      // Solved items stay hidden until the change of letters begins, 1.35 s after the last drop.
      EXPECT_NEAR(when.at("change") - done, 1.35, kFrame * 1.01);
      EXPECT_NEAR(when.at("back") - done, 1.35, 0.3 + kFrame);  // one of the three, 0.1 s apart
    } else {
      g.to(done + 2);
    }
    const auto trails = g.calls("CollectToChest");
    ASSERT_EQ(trails.size(), trailsBefore + 1);
    EXPECT_NEAR(trails.back().at - done, 0.35, kFrame * 1.01);
    // One trail is sent for the whole level, starting from the middle slot, not one for each item.
    EXPECT_FLOAT_EQ(trails.back().args["x"].get<float>(), second.x);
    EXPECT_EQ(trails.back().args["duration"], 2);
    if (level < 3) {
      g.to(done + 1.35 + 3);  // the letter change ends; play resumes
      EXPECT_TRUE(Matching_GameManager::allowedToPlay);
      // The change must clear the solved marks of all three slots, or the next level would start
      // partly done.
      EXPECT_EQ(g.solvedCount(), 0);
      for (int i = 0; i < 6; ++i) EXPECT_TRUE(g.item(i)->object()->active_self()) << i;
      // -1 means that no slot is under a held item.
      EXPECT_EQ(Matching_GameManager::letterSelected, -1);
    } else {
      const auto end = g.calls("ShowEndScreen");
      ASSERT_EQ(end.size(), 1u);
      // After the third level the end screen takes the place of the letter change, at the same
      // 1.35 s.
      EXPECT_NEAR(end[0].at - done, 1.35, kFrame * 1.01);
      EXPECT_TRUE(support::shows_end_screen(end[0].args, {.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true}));
      EXPECT_FALSE(g.obj("Music")->get_component<eng::AudioSource>()->is_playing());
      EXPECT_FALSE(Matching_GameManager::allowedToPlay);
    }
  }
  // The second level showed the three indices the first did not; together all six.
  EXPECT_TRUE(g.m->lettersNotSeen.empty());
}

TEST(Matching, FlagsLeftByAnEarlierVisitAreClearedAtTheFirstFrame) {
  // These are static members, so values set before the scene exists stand in for what an earlier
  // visit left. Each one is set to something a fresh game must not start with.
  Matching_GameManager::demoPlaying = true;
  Matching_GameManager::allowedToPlay = true;
  Matching_GameManager::letterSelected = 2;
  Matching_ItemController::selectedItemIsWithinRangeOfLetter = true;
  Match g(false);
  // Read straight after construction, with no time run by the test, so the reset has to come with
  // the opening of the scene.
  EXPECT_FALSE(Matching_GameManager::demoPlaying);
  EXPECT_FALSE(Matching_GameManager::allowedToPlay);
  EXPECT_EQ(Matching_GameManager::letterSelected, -1);
  EXPECT_FALSE(Matching_ItemController::selectedItemIsWithinRangeOfLetter);
  // A full drag shows that the cleared flags also leave the game playable, not just that they read
  // right.
  g.to(3.6);
  Matching_Letter* s = g.slot(0);
  g.drag(g.item(s->letterIndex), s);
  EXPECT_TRUE(s->solved);
}

TEST(Matching, SolvingAnIndexWithoutASolvedPictureDoesNothing) {
  // Three solved pictures only: indices 3..5 have none, whatever the slot's place.
  Match g(false, 1.5f, 2.5f, R"([{"asset": "Fx/Solved"}, {"asset": "Fx/Solved"}, {"asset": "Fx/Solved"}])");
  Matching_Letter* s = g.slot(0);
  // Both indices are tried on slot 0, so the outcome can only depend on the index and not on the
  // slot's place. Index 2 is the last with a picture; index 4 has none.
  for (int index : {2, 4}) {
    // Index 4 comes after index 2 was solved on the same slot, so Configure must also drop the
    // solved mark for the check to hold.
    s->Configure(index, false);
    s->SetAsSolved(false);
    EXPECT_EQ(s->solved, index < 3) << index;
  }
}

TEST(Matching, ADropCountsWhetherTheItemReachedTheSlotWhileGrowingOrAfter) {
  // The item grows for 1/6 s after the press; its collider is rebuilt on every change of scale, also
  // in frames without a physics step (a 144 Hz screen).
  for (double dt : {1.0 / 60, 1.0 / 144})
  for (int arriveAfter : {1, 3, 20}) {
    SCOPED_TRACE(dt);
    // The scene is built anew for each pair of frame length and pace, so no solved slot carries
    // over.
    Match g(false, 1.5f, 2.5f, "", dt);
    g.to(3.6);
    Matching_Letter* s = g.slot(1);
    Matching_ItemController* it = g.item(s->letterIndex);
    const eng::Vec3 from = it->transform().position(), to = s->transform().position();
    g.t.press_world(from);
    g.t.step(1);
    // At 144 frames a second and one frame a move, the finger arrives after about 0.08 s, while
    // the item is still growing. At twenty frames a move it arrives more than a second later, long
    // after.
    for (int k = 1; k <= 10; ++k) {  // the finger travels in ten moves
      g.t.move_world(from + (to - from) * (k / 10.0f));
      g.t.step(arriveAfter);
    }
    // Thirty frames are at least 0.2 s, more than the 1/6 s of growing, so the collider has its
    // final size before the release.
    g.t.step(30);
    g.t.pointer_up();
    g.t.step(1);
    EXPECT_TRUE(s->solved) << arriveAfter;
  }
}
