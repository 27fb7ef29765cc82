// The horse race on its real scene: the swipe bands, the flight and its timing, what hits and misses
// do to the race, the single end, and the first visit's demonstration throw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/puzzle/horse_race/HorseRace_GameManager.h"
#include "minigames/puzzle/horse_race/HorseRacing_HorseShoeController.h"
#include "support/minigame_harness.h"

using minigame_harness::Minigame;
using Shoe = HorseRacing_HorseShoeController;
using GM = HorseRace_GameManager;

namespace {

// The shoe's screen point at 1920 x 1080 (the board's copy lies over the board).
constexpr float kShoeX = 1650, kShoeY = 230;

struct Race {
  explicit Race(bool firstVisit = false) : m({.scene = "Island3_Game1", .letter = "haa", .first_visit = firstVisit}) {
    m.step();
    gm = m.world().find_first<GM>();
    shoe = m.world().find_first<Shoe>();
  }
  // A straight swipe of 160 px from the shoe at `deg` degrees from up (counter-clockwise positive).
  void swipe(float deg, float after = 0.1f) {
    const float r = deg * 3.14159265f / 180;
    m.play("+" + std::to_string(after) + " swipe " + std::to_string(kShoeX) + " " + std::to_string(kShoeY) + " " +
           std::to_string(-160 * std::sin(r)) + " " + std::to_string(160 * std::cos(r)) + " 0.15\n");
  }
  eng::Vec2 shoePos() { return shoe->horseShoe.get()->local_position().xy(); }
  eng::Vec2 landing(const std::vector<eng::Handle<eng::Transform>>& list, int i) {
    return list[static_cast<size_t>(i)].get()->local_position().xy() + shoe->lerpOffset;
  }
  int whooshes() {
    int n = 0;
    for (const auto& r : eng::audio().record()) n += r.op == "one_shot" && r.clip.find("Whoosh") != std::string::npos;
    return n;
  }
  Minigame m;
  GM* gm = nullptr;
  Shoe* shoe = nullptr;
};

}  // namespace

TEST(HorseRace, SwipeBandsPickABoltAMissPointOrNothing) {
  struct Case {
    float deg;
    int bolt, miss;  // -1: none
  } cases[] = {{30, 0, -1},   {0, 1, -1},    {-30, 2, -1},  {80, -1, 0},   {15, -1, 1},  {-15, -1, 2},
               {-80, -1, 3},  {10, -1, -1},  {-10, -1, -1}, {20, -1, -1},  {-20, -1, -1}, {50, -1, -1},
               {-50, -1, -1}, {110, -1, -1}, {-110, -1, -1}, {180, -1, -1}, {49.9f, 0, -1}, {109.9f, -1, 0}};
  for (const Case& c : cases) {
    const Shoe::SwipeTarget t = Shoe::Judge(c.deg);
    EXPECT_EQ(t.bolt, c.bolt) << c.deg;
    EXPECT_EQ(t.miss, c.miss) << c.deg;
  }
}

TEST(HorseRace, ASwipeFromTheShoeFliesToItsBoltOrMissPointOnce) {
  struct Case {
    float deg;
    int bolt, miss;
  } cases[] = {{30, 0, -1}, {0, 1, -1}, {-30, 2, -1}, {80, -1, 0}, {-80, -1, 3}, {180, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deg);
    Race r;
    ASSERT_TRUE(GM::finishedInstructions);
    r.swipe(c.deg);
    r.m.run_seconds(0.1 + 0.15 + 0.55);
    EXPECT_FALSE(r.shoe->measure);  // the swipe is used up either way
    if (c.bolt < 0 && c.miss < 0) {
      EXPECT_FALSE(r.shoe->movingHorseShoe);
      EXPECT_EQ(r.whooshes(), 0);
      EXPECT_NEAR(r.shoePos().x, r.shoe->horseShoeStartPos.x, 1e-4);
      continue;
    }
    EXPECT_EQ(r.whooshes(), 1);
    const eng::Vec2 want = c.bolt >= 0 ? r.landing(r.shoe->bolts, c.bolt) : r.landing(r.shoe->missPositions, c.miss);
    EXPECT_NEAR(r.shoePos().x, want.x, 1e-4);
    EXPECT_NEAR(r.shoePos().y, want.y, 1e-4);
    // A hit begins the race; a miss never does and costs nothing.
    EXPECT_EQ(r.gm->initiated, c.bolt >= 0);
    if (c.miss >= 0) {
      EXPECT_TRUE(r.m.calls("OnIncorrect").empty());
    }
  }
}

TEST(HorseRace, AShortReleasedSwipeThrowsNothingAndALongOneThrowsWhileHeld) {
  Race r;
  r.m.play("+0.1 down 1650 230\n+0.1 move 1650 300\n+0.1 up\n");
  r.m.run_seconds(0.5);
  EXPECT_FALSE(r.shoe->movingHorseShoe);
  r.m.play("+0.1 down 1650 230\n+0.1 move 1650 300\n+0.1 move 1650 340\n+1 up\n");
  r.m.run_seconds(0.35);
  EXPECT_TRUE(r.shoe->movingHorseShoe);  // thrown with the finger still down
  EXPECT_TRUE(eng::Input::get().held());
}

TEST(HorseRace, AFlightLandsAtHalfASecondAndTheNextThrowWaitsForTheReset) {
  Race r;
  r.swipe(0, 0);
  // The throw fires in the frame the swipe passes 100 px; find it.
  for (int i = 0; i < 30 && !r.shoe->movingHorseShoe; ++i) r.m.step();
  ASSERT_TRUE(r.shoe->movingHorseShoe);
  const eng::Vec2 target = r.landing(r.shoe->bolts, 1);
  r.m.run_seconds(0.40);
  EXPECT_GT(std::abs(r.shoePos().y - target.y), 1e-3);  // still flying
  EXPECT_FALSE(r.shoe->horseShoesAnimation.get()->is_playing());
  r.m.run_seconds(0.05);  // 0.45 s: past 0.85 of the flight the impact plays
  EXPECT_TRUE(r.shoe->horseShoesAnimation.get()->is_playing("HorseShoeAnimation"));
  r.m.run_seconds(0.1);
  EXPECT_NEAR(r.shoePos().y, target.y, 1e-4);
  EXPECT_TRUE(r.gm->initiated);
  // A swipe during the 1.35 s on the bolt is used up without a throw.
  r.swipe(0, 0.2);
  r.m.run_seconds(0.6);
  EXPECT_EQ(r.whooshes(), 1);
  EXPECT_FALSE(r.shoe->measure);
  r.m.run_seconds(0.7);  // 1.85 s after the throw: back at the start, free again
  EXPECT_FALSE(r.shoe->movingHorseShoe);
  EXPECT_NEAR(r.shoePos().y, r.shoe->horseShoeStartPos.y, 1e-4);
  r.swipe(0, 0);
  r.m.run_seconds(0.3);
  EXPECT_EQ(r.whooshes(), 2);
}

TEST(HorseRace, RightBoltsBurstAndDealAnewWrongOnesBuzzAndTheLineEndsTheGameOnce) {
  Race r;
  const int wrong = r.gm->otherBoltsIndexes[0];
  r.shoe->ForceHorseShoeOntoBolt(wrong);
  r.m.run_seconds(0.55);
  ASSERT_TRUE(r.gm->initiated);  // a wrong first shoe begins the race too
  ASSERT_EQ(r.m.calls("OnIncorrect").size(), 1u);
  EXPECT_TRUE(r.gm->otherLetters[0].get()->object()->active_self());  // no letter taken away
  r.m.run_seconds(1.4);
  const int right = r.gm->correctValue;
  r.shoe->ForceHorseShoeOntoBolt(right);
  r.m.run_seconds(0.55);
  EXPECT_GT(r.gm->currentBoostSpeedForHorse[2], 0.0f);
  EXPECT_TRUE(r.m.calls("CollectToChest").empty());
  // Runs on its own to the line: every horse at the base speed, the rivals bursting at random.
  ASSERT_TRUE(r.m.run_until("ShowEndScreen", 60));
  EXPECT_GT(r.gm->myHorse.get()->local_position().x, r.gm->winPositionX);
  EXPECT_TRUE(GM::stopGame);
  EXPECT_TRUE(r.m.app().log().contains("Game Won"));
  const float rival = r.gm->otherHorse1.get()->local_position().x;
  r.m.run_seconds(2);
  EXPECT_EQ(r.m.calls("ShowEndScreen").size(), 1u);
  EXPECT_FLOAT_EQ(r.gm->otherHorse1.get()->local_position().x, rival);  // nobody moves after the end
  r.shoe->ForceHorseShoeOntoBolt(r.gm->correctValue);
  EXPECT_FALSE(r.shoe->movingHorseShoe);  // no throw once the race is over
}

TEST(HorseRace, ARivalRunsPastTheLineByItsMarginThenStands) {
  Race r;
  r.gm->BeginRace();
  r.gm->otherHorse1.get()->set_local_position({r.gm->winPositionX + 2.99f, 0, 0});
  r.gm->otherHorse2.get()->set_local_position({r.gm->winPositionX + 1.99f, 0, 0});
  r.m.run_seconds(0.5);
  EXPECT_TRUE(r.gm->stopOtherHorse1);
  EXPECT_TRUE(r.gm->stopOtherHorse2);
  const float x1 = r.gm->otherHorse1.get()->local_position().x;
  r.m.run_seconds(3);
  EXPECT_FLOAT_EQ(r.gm->otherHorse1.get()->local_position().x, x1);
  EXPECT_FALSE(GM::stopGame);  // the game goes on until the child's horse arrives
}

TEST(HorseRace, FirstVisitThrowsTheDemonstrationOntoHaaAfterTheClip) {
  Race r(true);
  EXPECT_FALSE(GM::finishedInstructions);
  const float L = r.gm->tutorialAudio->length();
  r.swipe(0, 0.2);  // closed during the instruction
  ASSERT_TRUE(r.m.run_until("SetScreenSeen", 3));
  const auto pmi = r.m.calls("PlayMonsterInstruction");
  ASSERT_EQ(pmi.size(), 1u);
  EXPECT_NEAR(r.m.since_load(pmi[0]), 0.5, 0.02);
  EXPECT_NEAR(pmi[0].args["talkingDuration"].get<double>(), L, 1e-4);
  EXPECT_NEAR(r.m.since_load(r.m.calls("SetScreenSeen")[0]), 1.15, 0.02);
  EXPECT_FALSE(r.shoe->movingHorseShoe);
  r.m.run_seconds(L - 0.05);
  EXPECT_FALSE(r.shoe->movingHorseShoe);
  r.m.run_seconds(0.1);
  EXPECT_TRUE(r.shoe->movingHorseShoe);
  EXPECT_TRUE(GM::finishedInstructions);
  r.m.run_seconds(0.55);
  EXPECT_TRUE(r.gm->initiated);  // the demonstration scores the first right answer
  EXPECT_GT(r.gm->currentBoostSpeedForHorse[2], 0.0f);
}

TEST(HorseRace, ASkipThrowsAtOnceAndOpensInput) {
  Race r(true);
  r.m.run_seconds(2);
  r.gm->Instance_OnTutorialSkipped();
  EXPECT_TRUE(r.shoe->movingHorseShoe);
  EXPECT_TRUE(GM::finishedInstructions);
  r.m.run_seconds(r.gm->tutorialAudio->length() + 1);
  EXPECT_EQ(r.whooshes(), 1);  // the routine ends without a second demonstration
}

TEST(HorseRace, TheMirrorCopiesTheShoeItsTurnAndItsSortingInTheSameFrame) {
  Race r;
  auto* mirror = r.m.world().find_first<HorseRacing_BoardMirrorCanvas>();
  r.shoe->horseShoe.get()->set_local_position({1.0f, 2.0f, 0});
  eng::Transform* impact = &r.shoe->horseShoesAnimation.get()->transform();
  impact->set_local_euler_angles({0, 0, 30});
  mirror->horseShoe.get()->set_sorting_order(-9);
  r.m.step();
  const eng::Vec2 at = eng::RectTransform(*mirror->canvasHorseShoe.get()).anchored_position();
  EXPECT_NEAR(at.x, 1.0f / 3.105f * 270.4f, 1e-3);
  EXPECT_NEAR(at.y, 2.0f / 5.4f * 468.3f, 1e-3);
  EXPECT_NEAR(mirror->animatedCanvasHorseShoe.get()->transform().euler_angles().z, 30, 1e-3);
  EXPECT_EQ(mirror->horseShoeCanvas.get()->sorting_order, 3);
}

TEST(HorseRace, APlacePastTheSceneListsIsReportedOnceAndNothingIsThrown) {
  Race r;
  r.shoe->ForceHorseShoeOntoBolt(3);
  r.shoe->HorseShoeMiss(4);
  r.shoe->HorseShoeMiss(4);
  EXPECT_FALSE(r.shoe->movingHorseShoe);
  int warnings = 0;
  for (const eng::LogRecord& rec : r.m.app().log().records)
    warnings += rec.level == eng::LogLevel::warning && rec.text.find("no place") != std::string::npos;
  EXPECT_EQ(warnings, 2);  // bolts 3 and missPositions 4, each once
}
