// The winged characters game on sadd's real scene (Island3_Game1), through the minigame harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/letter_row/SoundManagerBaaGame1.h"
#include "minigames/puzzle/winged_characters/CharacterGAF.h"
#include "minigames/puzzle/winged_characters/ControlGAFAnimation.h"
#include "minigames/puzzle/winged_characters/GameManagerSaadGame1.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

constexpr double kFrame = 1.0 / 60;

// Loads the scene and finds the five characters once, so birds[k] is the object Character k for
// the whole test.
struct Birds {
  Minigame m;
  std::vector<CharacterGAF*> birds;
  explicit Birds(bool first_visit = false, const std::string& script = "")
      : m({.scene = "Island3_Game1", .letter = "sadd", .first_visit = first_visit, .script = script}) {
    for (int k = 0; k < 5; ++k)
      birds.push_back(m.world()
                          .find_by_path("WingedCharacters(Clone)/Characters/Character" + std::to_string(k))
                          ->get_component<CharacterGAF>());
  }
  BaaGame1Manager& mgr() { return *BaaGame1Manager::Ins.get(); }
  double now() const { return eng::Time::now_d() - m.loaded_time(); }
  // Gives an empty string while a character has no player, so a polling loop can compare names
  // from the first frame on.
  std::string seq(int k) {
    auto* p = birds[static_cast<size_t>(k)]->gaf.get();
    return p ? p->sequence_name() : std::string();
  }
};

}  // namespace

TEST(WingedCharacters, TheRowRisesAfterAPauseThenOpensInOrderWithTheCharactersWaits) {
  Birds c;
  ASSERT_NE(dynamic_cast<GameManagerSaadGame1*>(&c.mgr()), nullptr);
  const float start_y = c.birds[0]->transform().position().y;
  // -1 means "not seen yet": each time is stored on the first frame its condition holds and is not
  // overwritten afterwards.
  std::vector<double> rise_start(5, -1), risen(5, -1), opened(5, -1);
  for (int f = 0; f < 60 * 14; ++f) {
    c.m.step();
    for (int k = 0; k < 5; ++k) {
      const float y = c.birds[k]->transform().position().y;
      if (rise_start[k] < 0 && y > start_y + 1e-4f) rise_start[k] = c.now();
      if (risen[k] < 0 && y >= start_y + 9.2f - 1e-4f) risen[k] = c.now();
      if (opened[k] < 0 && c.seq(k) == "OpenWings") opened[k] = c.now();
    }
  }
  // Nothing moves for 0.6 s; each rises 9.2 units in 0.25 s, 0.4 s after the one before.
  EXPECT_NEAR(rise_start[0], 0.6 + kFrame, kFrame + 1e-6);
  for (int k = 0; k < 5; ++k) {
    // rise_start is taken on the first frame that already shows movement, one frame into the rise,
    // so about 0.233 s of the 0.25 s is left to measure.
    EXPECT_NEAR(risen[k] - rise_start[k], 0.25 - kFrame, kFrame + 1e-6) << k;
    if (k) {
      EXPECT_NEAR(rise_start[k] - rise_start[k - 1], 0.4, kFrame + 1e-6) << k;
    }
  }
  EXPECT_FALSE(c.m.app().log().contains("test"));  // a repeat visit
  // The allowed waits between neighbouring openings, four gaps for five characters: the third,
  // from character 2 to 3, must last 0.5 to 1 s. A character that never opened still holds -1, so
  // the gap leading to it is zero or negative and fails the lower bound.
  const double lo[] = {2, 2, 0.5, 1}, hi[] = {2.6, 2.6, 1, 2};
  for (int k = 0; k < 4; ++k) {
    const double gap = opened[k + 1] - opened[k];
    EXPECT_GE(gap, lo[k] - kFrame - 1e-6) << k;
    EXPECT_LE(gap, hi[k] + kFrame + 1e-6) << k;
  }
}

TEST(WingedCharacters, ARightTapClosesTheWingsAtOnceAndTheOpeningRunsOn) {
  Birds c;
  // Stops on the first frame that shows the wings opening, or after 600 frames (10 s). That frame
  // is the zero point for the times below.
  for (int f = 0; f < 600 && c.seq(0) != "OpenWings"; ++f) c.m.step();
  const double opened = c.now();
  CharacterGAF& bird = *c.birds[0];
  EXPECT_TRUE(bird.IsCowHaveTrueAnswer);  // the first template is sadd
  c.m.run_seconds(1.0);
  // Calls the click handler directly, one second into the opening, so the result does not depend
  // on where the character is on screen.
  bird.object()->get_component<SelectCharacter>()->OnClicked();
  EXPECT_EQ(c.mgr().Score, 1);
  EXPECT_EQ(c.seq(0), "CloseWings");
  EXPECT_FALSE(bird.Box->enabled());
  EXPECT_EQ(bird.CurrentLetter.get(), nullptr);
  ASSERT_EQ(c.m.calls("CollectToChest").size(), 1u);
  // "CloseWings" again at 2 s, "IdleAnimation" at 2.5 s.
  std::vector<std::pair<double, std::string>> changes;
  auto* player = bird.gaf.get();
  // Listening starts after the tap, so the "CloseWings" it caused is not in the list. Times count
  // from the opening and not from the tap: the run below covers about 1 s to 3 s, which takes in
  // both expected changes.
  player->sequence_changed.add([&](const std::string& s) { changes.emplace_back(c.now() - opened, s); });
  c.m.run_seconds(2.0);
  // An ASSERT, because the lines below index the first two entries.
  ASSERT_GE(changes.size(), 2u);
  EXPECT_EQ(changes[0].second, "CloseWings");
  EXPECT_NEAR(changes[0].first, 2.0, kFrame + 1e-6);
  EXPECT_EQ(changes[1].second, "IdleAnimation");
  EXPECT_NEAR(changes[1].first, 2.5, kFrame + 1e-6);
}

TEST(WingedCharacters, TheWinOpensEveryWingASecondLaterWithTheEndSound) {
  Birds c(false, "+0 repeat 200 0.4 tap-object Letter*@*/sadd_*\n");
  // The input script does the tapping. This loop only steps until the twelfth point, giving up
  // after 120 s of game time.
  for (int f = 0; f < 60 * 120 && c.mgr().Score < 12; ++f) c.m.step();
  ASSERT_EQ(c.mgr().Score, 12);
  const double won = c.now();
  EXPECT_FALSE(SoundManagerBaaGame1::Ins->ASBackeGroundMusic->is_playing());
  for (CharacterGAF* b : c.birds) EXPECT_FALSE(b->Box->enabled());  // every character closed
  // The extra frame leaves room for a one-second wait that ends just after a frame boundary.
  c.m.run_seconds(1.0 + kFrame);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(c.seq(k), "OpenWings") << k;
  for (CharacterGAF* b : c.birds) EXPECT_EQ(b->CurrentLetter.get(), nullptr);
  ASSERT_TRUE(c.m.run_until("ShowEndScreen", 2));
  const auto end = c.m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(c.m.since_load(end[0]) - won, 2.0, kFrame + 1e-6);
}

TEST(WingedCharacters, AFirstVisitLogsTestAndMarksSaddSeen) {
  Birds c(true);
  c.m.step(2);
  EXPECT_TRUE(c.m.app().log().contains("test"));
  ASSERT_EQ(c.m.calls("PlayMonsterInstruction").size(), 1u);
  // The log line and the monster call are due within two frames of loading, while SetScreenSeen
  // gets these further 8 s to arrive.
  c.m.run_seconds(8);
  const auto seen = c.m.calls("SetScreenSeen");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].args["letter"], "sadd");
}
