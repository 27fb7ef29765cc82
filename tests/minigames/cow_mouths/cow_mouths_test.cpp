// The cow mouths game on ba's real scene (Island1_Game1), through the minigame harness: the row's
// schedule, the openings, the taps and the end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/GlobalManager.h"
#include "framework/ui/UIMonsterController.h"
#include "minigames/kits/audio/EventStartGame.h"
#include "minigames/kits/cow/CowBaaGame.h"
#include "minigames/kits/letter_row/BaaGame1Manager.h"
#include "minigames/kits/letter_row/SoundManagerBaaGame1.h"
#include "minigames/kits/letter_row/SpawnlettersBaaCowGame1.h"
#include "minigames/puzzle/cow_mouths/ControlCowsAnimationBaaGame1.h"
#include "minigames/puzzle/cow_mouths/SelectCow.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

constexpr double kFrame = 1.0 / 60;
const char* kWin = "+0 repeat 200 0.4 tap-object Letter*@*/ba_*\n";

struct Cows {
  Minigame m;
  std::vector<CowBaaGame*> cows;
  explicit Cows(bool first_visit = false, const std::string& script = "")
      : m({.scene = "Island1_Game1", .letter = "ba", .first_visit = first_visit, .script = script}) {
    for (int k = 0; k < 5; ++k)
      cows.push_back(m.world().find_by_path("CowMouths(Clone)/Cows/Cow" + std::to_string(k))->get_component<CowBaaGame>());
  }
  BaaGame1Manager& mgr() { return *BaaGame1Manager::Ins.get(); }
  ControlCowsAnimationBaaGame1& row() { return static_cast<ControlCowsAnimationBaaGame1&>(*mgr().controlCowsAnimation.get()); }
  double now() const { return eng::Time::now_d() - m.loaded_time(); }
  std::string seq(int k) {
    auto* p = cows[static_cast<size_t>(k)]->GAFCowAnimation.get();
    return p ? p->sequence_name() : std::string();
  }
  int letters_alive() {
    int n = 0;
    for (const auto& r : m.world().scene_roots())
      if (r->name() == "Letter(Clone)") ++n;
    return n;
  }
};

}  // namespace

TEST(CowMouths, RepeatVisitRisesTheRowThenOpensTheFirstPassInOrder) {
  Cows c;
  ASSERT_EQ(c.cows.size(), 5u);
  int starts = 0;
  EventStartGame::Ins->OnStartPlay.add([&](int) { ++starts; });
  std::vector<double> grown(5, -1), opened(5, -1);
  std::vector<bool> shrunk(5, false);
  double token = -1, re = -1;
  for (int f = 0; f < 60 * 16 && re < 0; ++f) {
    c.m.step();
    for (int k = 0; k < 5; ++k) {
      const float scale = c.cows[k]->transform().local_scale().x;
      if (scale == 0) shrunk[k] = true;
      if (shrunk[k] && grown[k] < 0 && scale > 0) grown[k] = c.now();
      if (opened[k] < 0 && c.seq(k) == "Open") opened[k] = c.now();
    }
    if (token < 0 && c.row().AllowNextCowOpenMouth) token = c.now();
    if (re < 0 && c.m.app().log().count("Re") > 0) re = c.now();
  }
  EXPECT_EQ(starts, 1);
  const auto chest = c.m.calls("EnableChest");
  ASSERT_EQ(chest.size(), 1u);
  EXPECT_EQ(chest[0].args["distanceFromCamera"], 100);
  EXPECT_EQ(chest[0].args["orderInLayer"], 10);
  EXPECT_TRUE(c.m.calls("PlayMonsterInstruction").empty());
  // One cow per frame goes down and shrinks, then they grow 0.4 s apart; the token follows the last.
  for (int k = 1; k < 5; ++k) EXPECT_NEAR(grown[k] - grown[k - 1], 0.4, kFrame + 1e-6) << k;
  EXPECT_NEAR(opened[0], 5 * kFrame + 2.0, 2 * kFrame);
  EXPECT_NEAR(opened[0] - token, 0, kFrame + 1e-6);  // the step begins in the token's frame
  const double lo[] = {2, 2, 0.5, 1.5}, hi[] = {2.6, 2.6, 1, 2};
  for (int k = 0; k < 4; ++k) {
    const double gap = opened[k + 1] - opened[k];
    EXPECT_GE(gap, lo[k] - kFrame - 1e-6) << k;
    EXPECT_LE(gap, hi[k] + kFrame + 1e-6) << k;
  }
  EXPECT_GE(re - opened[4], 0.5 - kFrame - 1e-6);  // the step at position 5 opens nothing
  EXPECT_LE(re - opened[4], 1 + kFrame + 1e-6);
}

TEST(CowMouths, LaterPassesSkipTheirFirstCowAndOpeningsRunTheirCourse) {
  Cows c;
  std::vector<int> opens;
  std::vector<std::string> last(5);
  std::vector<std::vector<std::string>> course(5);
  for (int f = 0; f < 60 * 40; ++f) {
    c.m.step();
    for (int k = 0; k < 5; ++k) {
      const std::string s = c.seq(k);
      if (s != last[k]) {
        if (s == "Open") opens.push_back(k);
        course[k].push_back(s);
        last[k] = s;
      }
    }
    EXPECT_LE(c.letters_alive(), 5);  // a closed cow's letter is gone
  }
  // 5 openings in the first pass, 4 in each later one; "Re" twice per pass.
  ASSERT_GE(opens.size(), 13u);
  EXPECT_EQ(std::vector<int>(opens.begin(), opens.begin() + 5), (std::vector<int>{0, 1, 2, 3, 4}));
  const int passes = c.m.app().log().count("Re") / 2;
  EXPECT_GE(passes, 3);
  // An untouched opening: open, mouth open, close, idle, eat, idle again.
  const std::vector<std::string> untouched = {"Idle", "Open", "OpenMouth", "Close", "Idle", "Eat", "IdleAnimation"};
  EXPECT_EQ(std::vector<std::string>(course[0].begin(), course[0].begin() + 7), untouched);
}

TEST(CowMouths, RightAndWrongTapsAndATapBeforeTheMouthIsOpen) {
  Cows c;
  c.m.run_seconds(2.2);  // the intro is over: cow 0 opens at once
  CowBaaGame& cow = *c.cows[0];
  auto open_next = [&](int k) {
    for (int f = 0; f < 600 && c.seq(k) != "Open"; ++f) c.m.step();
  };
  open_next(0);
  // The first template is ba: the flag is written when the letter is issued.
  EXPECT_TRUE(cow.IsCowHaveTrueAnswer);
  ASSERT_NE(cow.CurrentLetter.get(), nullptr);
  EXPECT_FALSE(cow.CurrentLetter->active_self());
  c.m.step(6);  // 0.1 s: the letter does not show yet; a tap is judged by this opening's letter
  cow.object()->get_component<SelectCow>()->OnClicked();
  EXPECT_EQ(c.mgr().Score, 1);
  EXPECT_TRUE(cow.IsCowSelected);
  EXPECT_FALSE(cow.Box->enabled());
  EXPECT_EQ(c.seq(0), "Dance");
  ASSERT_EQ(c.m.calls("CollectToChest").size(), 1u);
  EXPECT_NEAR(c.m.calls("CollectToChest")[0].args["duration"].get<double>(), 2.35, 1e-6);
  c.m.run_seconds(0.5);  // the rest of the opening does not reopen the mouth
  EXPECT_EQ(c.seq(0), "Dance");
  EXPECT_FALSE(cow.Box->enabled());
  EXPECT_EQ(cow.CurrentLetter.get(), nullptr);
  // Cow 2 shows the third template (a wrong letter, after two of ba): ReactWrong, no score,
  // OnIncorrect(1).
  open_next(2);
  c.m.run_seconds(0.5);
  CowBaaGame& wrong = *c.cows[2];
  EXPECT_FALSE(wrong.IsCowHaveTrueAnswer);
  ASSERT_TRUE(wrong.CurrentLetter.get() && wrong.CurrentLetter->active_self());
  wrong.object()->get_component<SelectCow>()->OnClicked();
  EXPECT_EQ(c.mgr().Score, 1);
  EXPECT_EQ(c.seq(2), "ReactWrong");
  ASSERT_EQ(c.m.calls("OnIncorrect").size(), 1u);
  EXPECT_EQ(c.m.calls("OnIncorrect")[0].args["damage"], 1);
  // At 2.9 s the tapped cow idles instead of closing.
  for (int f = 0; f < 300 && c.seq(2) == "ReactWrong"; ++f) c.m.step();
  EXPECT_EQ(c.seq(2), "IdleAnimation");
}

TEST(CowMouths, TheLettersFadeInToFullAlphaExactly) {
  Cows c;
  c.m.run_seconds(2.2 + 1.2);
  eng::Object* l = c.cows[0]->CurrentLetter.get();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->get_component<eng::SpriteRenderer>()->material()->tint().a, 1.0f);
}

TEST(CowMouths, TheTwelfthRightTapEndsTheGameOnce) {
  Cows c(false, kWin);
  int stops = 0;
  c.mgr().OnStopGame.add([&](int v) { stops += v; });
  eng::AudioSource* music = SoundManagerBaaGame1::Ins->ASBackeGroundMusic.get();
  ASSERT_TRUE(music && music->is_playing());
  for (int f = 0; f < 60 * 120 && c.mgr().Score < 12; ++f) c.m.step();
  ASSERT_EQ(c.mgr().Score, 12);
  const double won = c.now();
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(c.m.app().log().contains("12"));
  EXPECT_FALSE(music->is_playing());
  for (CowBaaGame* cow : c.cows) {
    EXPECT_EQ(cow->CurrentLetter.get(), nullptr);
    EXPECT_FALSE(cow->Box->enabled());
  }
  EXPECT_EQ(c.letters_alive(), 0);
  c.m.run_seconds(1.0 + kFrame);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(c.seq(k), "Dance") << k;
    EXPECT_EQ(c.cows[k]->GAFCowAnimation->fps(), 40.0f);
    EXPECT_EQ(c.cows[k]->GAFCowAnimation->wrap(), eng::VectorAnimationPlayer::kLoop);
  }
  ASSERT_TRUE(c.m.run_until("ShowEndScreen", 2));
  const auto end = c.m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(c.m.since_load(end[0]) - won, 2.0, kFrame + 1e-6);
  EXPECT_TRUE(support::shows_end_screen(end[0].args, {.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true}));
  // A 13th right answer only counts.
  c.mgr().AddScore();
  c.m.run_seconds(3);
  EXPECT_EQ(c.mgr().Score, 13);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(c.m.calls("ShowEndScreen").size(), 1u);
}

TEST(CowMouths, FirstVisitHoldsTheCowsUntilTheInstructionIsSkipped) {
  Cows c(true);
  c.m.run_seconds(2.5);  // the intro is over; the instruction speaks for 0.6 + its clip + 0.4 s
  ASSERT_EQ(c.m.calls("PlayMonsterInstruction").size(), 1u);
  EXPECT_TRUE(GlobalManager::Instance()->tutorialPlaying);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(c.seq(k), "Idle") << k;  // risen, none open
  eng::AudioSource* voice = c.mgr().MonsterInstructionAudio.get();
  ASSERT_TRUE(voice && voice->is_playing());
  // The child's double tap on the speaking monster.
  UIMonsterController* monster = GlobalManager::Instance()->GetMonsterController();
  monster->OnClicked();
  c.m.step(3);
  monster->OnClicked();
  EXPECT_FALSE(voice->is_playing());
  EXPECT_FALSE(GlobalManager::Instance()->IsFirstRun(ActiveLetter::ba));
  c.m.step(2);
  EXPECT_EQ(c.seq(0), "Open");
}

TEST(CowMouths, ASecondManagerStaysUnregistered) {
  Cows c;
  BaaGame1Manager* first = BaaGame1Manager::Ins.get();
  eng::Object* extra = c.m.world().create_object("ExtraManager");
  extra->add_component<BaaGame1Manager>();
  EXPECT_EQ(BaaGame1Manager::Ins.get(), first);
  EXPECT_EQ(c.m.app().log().count("More than one BaaGame1Manager in the scene: ExtraManager stays unregistered"), 1);
  EXPECT_FALSE(extra->persistent());
}
