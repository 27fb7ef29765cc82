// The peacock game: the reveal and hide sequences with their timings, the answers, the end after the
// seventh right tap, taps before a reveal, the frame-triggered sounds and the single turn cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/puzzle/peacock/LetterSelect_GameManager.h"
#include "tests/minigames/puzzle_fixture.h"

using puzzle_fixture::Builder;
using puzzle_fixture::Game;
using puzzle_fixture::json;
using puzzle_fixture::kFrame;
using SubClip = Shared_AnimationPlayer::SubClip;

namespace {

json sub(int a, int b) { return {{"startFrame", a}, {"endFrame", b}}; }

// The peacock's timeline: reveal 1-10, open 10-10, hide 11-20, closed 20-20 (frames every 0.05 s of
// physics time); slots 0..4 in a row at y 1, each a parent with the pop clips and a letter child.
std::string scene(int randomPositionCount, uint32_t whooshIn) {
  Builder b;
  lesson_fixture::camera(b);
  const int peacock = b.obj("Peacock", 0);
  b.comp(peacock, "VectorAnimationPlayer", {{"timeline", Builder::asset("Fx/Peacock")}});
  const int anim = b.comp(peacock, "Shared_AnimationPlayer", {{"clip", sub(20, 20)}});
  json renderers = json::array();
  for (int k = 0; k < 5; ++k) {
    // Slots stand at x = -4, -2, 0, 2 and 4. They start at scale 0, so a letter stays invisible
    // until a pop clip scales its slot; the letter is a child and grows with it.
    const int s = b.obj("Slot" + std::to_string(k), 0, {{"transform", {{"p", {-4 + 2 * k, 1, 0}}, {"s", {0, 0, 1}}}}});
    b.comp(s, "ClipAnimation", {{"clips", {Builder::asset("Fx/LetterReveal"), Builder::asset("Fx/LetterHide")}},
                                {"play_automatically", false}});
    b.comp(s, "CircleCollider", {{"radius", 0.8}});
    b.comp(s, "LetterSelect_Letter", {{"index", k}});
    const int l = b.obj("Letter", s);
    renderers.push_back(Builder::ref(b.comp(l, "SpriteRenderer")));
  }
  const int fx = b.obj("Wrong", 0);
  const int wrong = b.comp(fx, "ParticleSystem", {{"play_on_awake", false}});
  const int music = b.obj("Music", 0);
  b.comp(music, "AudioSource", {{"clip", Builder::asset("Clip/Music")}, {"loop", true}, {"play_on_awake", true}});
  b.comp(music, "MusicLoopManager");
  const int m = b.obj("Manager", 0);
  b.comp(m, "AudioSource");
  // Four other letters are just enough to fill five slots beside the right one without a repeat.
  // The fixed trigger frames lie inside their clips: 8 in reveal 1-10, 12 and 18 in hide 11-20.
  const int ctrl = b.comp(m, "LetterSelect_PeacockController",
         {{"peacockAnimation", Builder::ref(anim)}, {"revealClip", sub(1, 10)}, {"revealIdleClip", sub(10, 10)},
          {"hideClip", sub(11, 20)}, {"hideIdleClip", sub(20, 20)},
          {"letters", {Builder::asset("Fx/A"), Builder::asset("Fx/B"), Builder::asset("Fx/C"), Builder::asset("Fx/D")}},
          {"CorrectLetter", Builder::asset("Fx/Right")}, {"lettersRenderer", renderers},
          {"whooshSoundInFrameTrigger", whooshIn}, {"whooshSoundIn", Builder::asset("Clip/WhooshIn")},
          {"revealSoundFrameTrigger", 8}, {"revealSound", Builder::asset("Clip/Reveal")},
          {"whooshSoundOutFrameTrigger", 12}, {"whooshSoundOut", Builder::asset("Clip/WhooshOut")},
          {"hideSoundFrameTrigger", 18}, {"hideSound", Builder::asset("Clip/Hide")}});
  // The manager reaches the controller through these actions, which name the methods as text, so
  // renaming RevealAction or HideAction in the class means changing them here too. The controller
  // is created first because its id is needed for the references.
  b.comp(m, "LetterSelect_GameManager",
         {{"randomPositionCount", randomPositionCount}, {"correspondingLetter", "waw"},
          {"revealAction", {{{"target", Builder::ref(ctrl)}, {"method", "RevealAction"}}}},
          {"hideAction", {{{"target", Builder::ref(ctrl)}, {"method", "HideAction"}}}},
          {"correctLetterSound", Builder::asset("Clip/Right")}, {"wrongAnswerSound", Builder::asset("Clip/Wrong")},
          {"tutorialAudio", Builder::asset("Clip/Tutorial")}, {"wrongParticleEffect", Builder::ref(wrong)}});
  return b.text();
}

struct Peacock : Game {
  // whooshIn defaults to 1, the first frame of the reveal; one test passes 0, which lies before
  // the clip and so counts as reached from the start.
  explicit Peacock(bool firstVisit, int count = 3, uint32_t whooshIn = 1) : Game(firstVisit, ActiveLetter::waw) {
    for (const char* c : {"Clip/Music", "Clip/Right", "Clip/Wrong", "Clip/WhooshIn", "Clip/Reveal", "Clip/WhooshOut",
                          "Clip/Hide"})
      t.add_resource(c, "audio", R"({"length": 0.5})");
    t.add_resource("Clip/Tutorial", "audio", R"({"length": 2})");
    for (const char* s : {"Fx/A", "Fx/B", "Fx/C", "Fx/D", "Fx/Right"}) t.add_resource(s, "sprite", R"({"size": [100, 100]})");
    t.add_resource("Fx/Peacock", "vector", R"({"frame_count": 20})");
    // Template for both pop clips: x and y scale run from %F to %T in 0.2 s.
    const char* pop = R"({"length": 0.2, "loop": false, "curves": [
      {"path": "", "property": "scale.x", "curve": {"keys": [[0, %F, 0, 0], [0.2, %T, 0, 0]]}},
      {"path": "", "property": "scale.y", "curve": {"keys": [[0, %F, 0, 0], [0.2, %T, 0, 0]]}}]})";
    // Fills the template. Each placeholder occurs twice, so the search repeats until none is left;
    // it ends because the values put in hold no placeholder. The 2 is the placeholder's length.
    auto clip = [&](const char* from, const char* to) {
      std::string s = pop;
      for (auto [k, v] : {std::pair{"%F", from}, std::pair{"%T", to}})
        for (size_t p; (p = s.find(k)) != std::string::npos;) s.replace(p, 2, v);
      return s;
    };
    t.add_resource("Fx/LetterReveal", "anim", clip("0", "1"));
    t.add_resource("Fx/LetterHide", "anim", clip("1", "0"));
    open("Peacock", scene(count, whooshIn));
    m = t.world().find_first<LetterSelect_GameManager>();
    tail = t.world().find_first<Shared_AnimationPlayer>();
  }
  LetterSelect_GameManager* m = nullptr;
  Shared_AnimationPlayer* tail = nullptr;
  eng::ClipAnimation* pop(int k) { return obj("Slot" + std::to_string(k))->get_component<eng::ClipAnimation>(); }
  bool popping(int k, const char* clip) { return pop(k)->is_playing(clip); }
  // Finds the slot by the sprite drawn, independently of the manager's own index, so that the two
  // can be compared. Slots are read in order up to the first match, and each one read must have a
  // sprite; -1 means that none shows the right letter.
  int rightSlot() {
    for (int k = 0; k < 5; ++k)
      if (obj("Slot" + std::to_string(k))->transform().find_child("Letter")->object()->get_component<eng::SpriteRenderer>()->sprite->path() == "Fx/Right")
        return k;
    return -1;
  }
  // Calls the manager directly instead of sending a touch through the collider, and passes the
  // slot's position, whose x a right answer hands on to the chest trail.
  void tap(int k) { m->SelectLetter(k, obj("Slot" + std::to_string(k))->transform().position().xy()); }
  int oneShots(const std::string& clip) {
    int n = 0;
    for (const auto& r : eng::audio().record())
      if (r.op == "one_shot" && r.clip == clip) ++n;
    return n;
  }
};

}  // namespace

TEST(Peacock, RepeatVisitRevealsAtOneAndAHalfSecondsAndPopsTheFirstThreeSlots) {
  Peacock g(false, 3);
  std::map<std::string, std::function<bool()>> when{{"reveal", [&] { return g.tail->CurrentPlayingClip() == SubClip{1, 10}; }}};
  for (int k = 0; k < 5; ++k) when["pop" + std::to_string(k)] = [&g, k] { return g.popping(k, "LetterReveal"); };
  const auto at = g.first_times(4, when);
  EXPECT_NEAR(at.at("reveal"), 1.5, kFrame * 1.01);
  // The slots pop at 2.8, 2.9 and 3.0 s. A name missing from the result means that its condition
  // did not hold within the 4 s.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(at.at("pop" + std::to_string(k)) - 1.5, 1.3 + 0.1 * k, kFrame * 1.01) << k;
  EXPECT_FALSE(at.count("pop3"));
  EXPECT_FALSE(at.count("pop4"));
  const int right = g.rightSlot();
  EXPECT_GE(right, 0);
  EXPECT_LT(right, 3);
  EXPECT_EQ(right, LetterSelect_GameManager::currentCorrectIndex);
}

TEST(Peacock, FiveSlotsPopWhenTheCountIsAboveThree) {
  Peacock g(false, 5);
  g.to(1.5 + 1.3 + 0.4 + kFrame);
  // At 3.2 s the first slots have finished their 0.2 s pop and the last has just begun, so a slot
  // passes either by playing or by having grown: slot 0 ran from 2.8 to 3.0, slot 4 starts at 3.2.
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(g.popping(k, "LetterReveal") || g.pop(k)->transform().local_scale().x > 0.5f) << k;
}

TEST(Peacock, ARightTapTrailsHidesClosesAndRevealsAgainAfterThePause) {
  Peacock g(false, 3);
  g.to(3.3);
  const int right = LetterSelect_GameManager::currentCorrectIndex;
  g.tap(right);
  g.t.step(1);
  const double answered = g.at();
  const auto trail = g.calls("CollectToChest");
  ASSERT_EQ(trail.size(), 1u);
  EXPECT_FLOAT_EQ(trail[0].args["x"].get<float>(), -4.0f + 2 * right);
  EXPECT_EQ(trail[0].args["duration"], 1.5);
  EXPECT_EQ(g.m->correctAnswers, 1);
  // The first reveal began at 1.5 s and its ten frames took about 0.5 s, so it is over by now and
  // finding 1-10 again means a new reveal.
  std::map<std::string, std::function<bool()>> when{
      {"close", [&] { return g.tail->CurrentPlayingClip() == SubClip{11, 20}; }},
      {"reveal", [&] { return g.tail->CurrentPlayingClip() == SubClip{1, 10}; }}};
  for (int k = 1; k < 3; ++k) when["hide" + std::to_string(k)] = [&g, k] { return g.popping(k, "LetterHide"); };
  const auto at = g.first_times(answered + 2, when);
  // Slot 0 hid in the answer's frame; 1 and 2 follow 0.1 s apart.
  for (int k = 1; k < 3; ++k) EXPECT_NEAR(at.at("hide" + std::to_string(k)) - answered, 0.1 * k, kFrame * 1.01) << k;
  EXPECT_NEAR(at.at("close") - answered, 0.83, kFrame * 1.01);
  EXPECT_NEAR(at.at("reveal") - answered, 1.5, kFrame * 1.01);
  EXPECT_TRUE(g.calls("OnIncorrect").empty());
}

TEST(Peacock, AWrongTapEndsTheTurnWithoutCounting) {
  Peacock g(false, 3);
  g.to(3.3);
  // The remainder keeps the tap on one of the three shown slots: with the right letter in slot 2
  // it falls on slot 0.
  g.tap((LetterSelect_GameManager::currentCorrectIndex + 1) % 3);
  g.t.step(1);
  EXPECT_EQ(g.m->correctAnswers, 0);
  EXPECT_TRUE(g.calls("CollectToChest").empty());
  EXPECT_TRUE(g.calls("OnIncorrect").empty());
  EXPECT_EQ(g.oneShots("Wrong"), 1);
  EXPECT_TRUE(g.m->next);
}

TEST(Peacock, TheSeventhRightTapEndsTheGameOnceAfterItsHideAndPause) {
  Peacock g(false, 3);
  g.to(3.3);
  double seventh = 0;
  for (int n = 1; n <= 7; ++n) {
    g.tap(LetterSelect_GameManager::currentCorrectIndex);
    g.t.step(1);
    // The tap came one frame before this time, so a frame is taken off to measure the end from the
    // tap itself.
    if (n == 7) seventh = g.at() - kFrame;
    g.to(g.at() + 1.5 + 1.4);  // the next reveal and its slots
  }
  EXPECT_TRUE(g.m->stopGame);
  g.tap(0);  // taps after the end change nothing
  // The run goes 4.5 s past the expected end screen, so a second one, or another answer counted
  // from the late tap, would show up below.
  g.to(seventh + 6);
  const auto end = g.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(end[0].at - seventh, 1.5, kFrame * 1.01);
  EXPECT_EQ(end[0].args["playEndingSfx"], true);
  EXPECT_EQ(end[0].args["playSpeedEnding"], false);
  EXPECT_EQ(end[0].args["showMonster"], true);
  EXPECT_FALSE(g.obj("Music")->get_component<eng::AudioSource>()->is_playing());
  EXPECT_EQ(g.m->correctAnswers, 7);
  EXPECT_EQ(g.calls("CollectToChest").size(), 7u);
}

TEST(Peacock, ATapBeforeTheRevealIsJudgedInTheRevealsFrame) {
  Peacock g(false, 3);
  g.to(1.0);
  g.tap(2);
  g.to(1.5);
  EXPECT_TRUE(g.m->next);
  // The right slot varies, so the check follows it: one right answer if it is slot 2, otherwise
  // none. The turn ends in both cases.
  EXPECT_EQ(g.m->correctAnswers, LetterSelect_GameManager::currentCorrectIndex == 2 ? 1 : 0);
}

TEST(Peacock, FrameSoundsPlayOncePerWatcherAndATriggerAtTheFirstFramePlaysAtOnce) {
  Peacock g(false, 3, 0);
  g.to(1.5);
  EXPECT_EQ(g.oneShots("WhooshIn"), 1);  // trigger 0: in the reveal's own frame
  g.to(3.3);
  EXPECT_EQ(g.oneShots("Reveal"), 1);
  g.tap(LetterSelect_GameManager::currentCorrectIndex);
  // 1.45 s stops just short of the next reveal at 1.5 s, which would add a second WhooshIn. The
  // closing starts at 0.83 s and needs about 0.35 s to get from frame 11 to 18, so Hide has
  // sounded by about 1.18 s.
  g.to(g.at() + 1.45);
  EXPECT_EQ(g.oneShots("WhooshOut"), 1);
  EXPECT_EQ(g.oneShots("Hide"), 1);
  EXPECT_EQ(g.oneShots("WhooshIn"), 1);
  EXPECT_EQ(g.oneShots("Reveal"), 1);
}

TEST(Peacock, ASkipJustAfterTheInstructionStartedTheCycleStartsNoSecondOne) {
  Peacock g(true, 3);
  // The clip ends at 0.5 + 0.65 + 2 s and starts the cycle; the monster still speaks when the skip
  // comes three frames later.
  g.to(3.15 + 3 * kFrame);
  // The skip reaches the manager, whose handler stops the instruction's source.
  const auto stops = [] {
    // The source is recorded by its object's name, which keeps stops of the music out of the
    // count.
    int n = 0;
    for (const auto& r : eng::audio().record()) n += r.op == "stop" && r.source == "Manager";
    return n;
  };
  EXPECT_EQ(stops(), 0);
  g.g->SkipTutorial();
  EXPECT_EQ(stops(), 1);
  g.to(3.5);
  // With the trigger at frame 1 a reveal plays WhooshIn near its start, so counting that sound
  // counts the reveals. A second cycle started by the skip at about 3.2 s would be heard by 3.5 s.
  int reveals = 0;
  for (const auto& r : eng::audio().record())
    if (r.op == "one_shot" && r.clip == "WhooshIn") ++reveals;
  EXPECT_EQ(reveals, 1);
  ASSERT_EQ(g.calls("SetScreenSeen").size(), 1u);
  EXPECT_NEAR(g.calls("PlayMonsterInstruction").at(0).at, 0.5, kFrame * 1.01);
}
