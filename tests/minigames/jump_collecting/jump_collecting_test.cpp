// The jump collecting game: the jump's phases, the letter sets, and both hosting scenes' ends
// (after the 15th letter on ta's, after the star on alf's).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "minigames/runner/jump_collecting/JumpCollecting_GameManager.h"
#include "minigames/runner/jump_collecting/JumpCollecting_Jumpers.h"
#include "minigames/runner/jump_collecting/JumpCollecting_LetterManager.h"
#include "minigames/runner/jump_collecting/JumpCollecting_PickableLetter.h"
#include "support/minigame_harness.h"
#include "support/scene_builder.h"
#include "support/test_app.h"

using eng::SceneBuilder;
using minigame_harness::Minigame;

namespace {

// Lists the letters of the current set that are still alive. A handle may still resolve to an
// object already marked for destruction, so both are checked, or a letter just collected would be
// counted again.
std::vector<JumpCollecting_PickableLetter*> set_of(JumpCollecting_LetterManager* m) {
  std::vector<JumpCollecting_PickableLetter*> out;
  for (const auto& h : m->spawnedObjects)
    if (eng::Object* o = h.get(); o && !o->destroy_pending()) out.push_back(o->get_component<JumpCollecting_PickableLetter>());
  return out;
}

}  // namespace

TEST(JumpCollectingJump, TakeOffRiseFallLandThenAtOnceTheNext) {
  eng::TestApp t({.types = {register_game_types}});
  SceneBuilder b;
  const int o = b.obj("Rabbit", 0);
  // Equal ends of the height range take the chance out of the jump, so the peak must be 5. The
  // curve climbs to 1 at its middle and returns to 0, which puts the peak between the two halves
  // timed below.
  b.comp(o, "JumpCollecting_RabbitController",
         {{"jumpHeightRange", {5, 5}},
          {"jumpCurve", {{"keys", {{0, 0, 2, 2}, {0.5, 1, 0, 0}, {1, 0, -2, -2}}}}},
          {"horizontalRange", {-5, 5}}});
  t.add_scene("S", b.text());
  // The flag is static and outlives a scene, so a value left by an earlier test in the same
  // process would carry over into this one.
  JumpCollecting_GameManager::preventInput = false;
  ASSERT_TRUE(t.load("S").ok);
  auto* r = t.world().find_first<JumpCollecting_RabbitController>();
  // The sign tells the two kinds of edge apart: inAir edges keep their time positive,
  // jumpInProgress edges store it negated. One full jump gives start, take-off, landing and end,
  // and the fifth entry is the next start.
  std::vector<std::pair<bool, double>> changes;  // inAir and jumpInProgress edges, by game time
  bool air = false, busy = false;
  double peak_at = 0, peak = -1;
  for (int f = 0; f < 260; ++f) {
    t.step(1);
    // The assignment inside the call also updates the remembered state, so each edge is noted
    // once.
    if (r->inAir != air) changes.emplace_back(air = r->inAir, eng::Time::now());
    if (r->jumpInProgress != busy) changes.emplace_back(busy = r->jumpInProgress, -eng::Time::now());
    const float y = r->transform().position().y;
    // Tracking stops at the fourth edge, the end of the first jump, so a later jump cannot replace
    // the peak.
    if (changes.size() <= 3 && y > peak) peak = y, peak_at = eng::Time::now();
  }
  // jump starts, take-off ends (0.15 s), flight ends (1 s up, 0.74 s down), jump ends (0.15 s),
  // and the next starts in the following frame.
  ASSERT_GE(changes.size(), 5u);
  // The first edge belongs to jumpInProgress, so its time is negated back.
  const double start = -changes[0].second;
  EXPECT_NEAR(changes[1].second - start, 0.15, 1.5 / 60);
  EXPECT_NEAR(peak_at - changes[1].second, 1.0, 1.5 / 60);
  EXPECT_NEAR(peak, 5.0f, 1e-3);
  // The rise covers half the curve in 1 s. The fall covers the other half 1.35 times as fast, and
  // 0.5 / 1.35 * 2 is about 0.74 s.
  EXPECT_NEAR(changes[2].second - peak_at, 0.5 / 1.35 * 2, 1.5 / 60);
  EXPECT_NEAR(-changes[3].second - changes[2].second, 0.15, 1.5 / 60);
  // Both entries are stored negated, so this sum is the later time minus the earlier one: a single
  // frame.
  EXPECT_NEAR(-changes[4].second + changes[3].second, 1.0 / 60, 1e-6);
  EXPECT_NEAR(r->transform().position().x, 0.0f, 1e-4);  // no pointer moved: no steering
}

TEST(JumpCollectingLetters, SetsTakeDistinctPlacesWithWholeOffsetsAndTheirForms) {
  struct Case {
    const char* scene;
    const char* letter;
    size_t perSet;
  };
  for (const Case& c : {Case{"Island4_Game2", "ta", 2}, Case{"Island5_Game1", "alf", 2}}) {
    SCOPED_TRACE(c.letter);
    Minigame m({.scene = c.scene, .letter = c.letter});
    m.step(2);
    auto* spawner = m.world().find_first<JumpCollecting_LetterManager>();
    ASSERT_TRUE(spawner);
    std::vector<std::string> forms;
    for (int round = 0; round < 6; ++round) {
      // After each later call exactly perSet letters are alive, so a new set replaces the old one
      // instead of adding to it.
      if (round > 0) spawner->SpawnLetters();  // the first set is the manager's own
      const auto set = set_of(spawner);
      ASSERT_EQ(set.size(), c.perSet);
      std::set<std::pair<float, float>> places;
      for (auto* l : set) {
        const eng::Vec3 p = l->transform().position();
        bool fits = false;
        for (const eng::Vec2& s : spawner->spawnPositions) {
          const float dy = p.y - s.y;
          // A letter keeps the x of a spawn position and is shifted by a whole number from -2 to 1
          // in y. From a position at y = 1 it may stand at -1, 0, 1 or 2.
          if (p.x == s.x && dy == std::round(dy) && dy >= -2 && dy <= 1) fits = true;
        }
        EXPECT_TRUE(fits) << p.x << " " << p.y;
        places.insert({p.x, p.y});
        if (l->correct) forms.push_back(l->letterSprite.get()->sprite->path());
      }
      // The set of pairs drops duplicates, so two letters in one place would make it smaller than
      // the letter set.
      EXPECT_EQ(places.size(), set.size());
      m.step(1);
    }
    if (std::string(c.letter) == "ta") {
      // Six rounds of two: the first six forms are all six, and so are the next six.
      EXPECT_EQ(std::set<std::string>(forms.begin(), forms.begin() + 6).size(), 6u);
      // Both letters of a ta set are right ones, so six rounds give twelve forms. Two full groups
      // of six show that no form comes back before the others have had their turn.
      EXPECT_EQ(std::set<std::string>(forms.begin() + 6, forms.end()).size(), 6u);
    } else {
      EXPECT_EQ(forms.size(), 6u);  // one right letter a set, always the isolated form
      for (const auto& f : forms) EXPECT_EQ(f, "Sprites/Letters/alf_isolated");
    }
  }
}

TEST(JumpCollectingGame, FifteenthLetterEndsOnceAndLaterLettersCountNothing) {
  Minigame m({.scene = "Island4_Game2", .letter = "ta"});
  m.step(2);
  auto* game = m.world().find_first<JumpCollecting_GameManager>();
  auto* spawner = m.world().find_first<JumpCollecting_LetterManager>();
  for (int i = 0; i < 15; ++i) {
    // A set holds two letters and each turn takes one, so a new set is asked for only when the
    // last is used up.
    if (set_of(spawner).empty()) spawner->SpawnLetters();
    JumpCollecting_PickableLetter* l = set_of(spawner)[0];
    // The collection is called directly, without a jump or a touch, so the count does not depend
    // on where the rabbit is.
    game->OnLetterCollect(l->transform().position(), l, l->object());
    m.step(1);
  }
  EXPECT_TRUE(JumpCollecting_GameManager::preventInput);
  spawner->SpawnLetters();
  JumpCollecting_PickableLetter* late = set_of(spawner)[0];
  // This is a sixteenth letter, taken after the count is full but before the end screen. It must
  // add neither a chest call nor a second end.
  game->OnLetterCollect(late->transform().position(), late, late->object());  // during the last jump
  ASSERT_TRUE(m.run_until("ShowEndScreen", 1));
  m.run_seconds(1);
  const auto end = m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  // The last chest call is the fifteenth letter's, so the end follows that letter by a quarter of
  // a second and one frame, about 0.27 s.
  EXPECT_NEAR(end[0].time - m.calls("CollectToChest").back().time, 0.25 + 1.0 / 60, 1.5 / 60);
  EXPECT_EQ(m.calls("CollectToChest").size(), 15u);
  EXPECT_EQ(game->lettersCollected, 15);
  EXPECT_EQ(end[0].args["showMonster"], true);
}

TEST(JumpCollectingGame, WithTheEndingStarTheLastSetShowsTheStarWhosePickupEnds) {
  Minigame m({.scene = "Island5_Game1", .letter = "alf"});
  m.step(2);
  auto* game = m.world().find_first<JumpCollecting_GameManager>();
  auto* spawner = m.world().find_first<JumpCollecting_LetterManager>();
  // The rabbit hops far from the letters: only the letters taken here count.
  auto* rabbit = m.world().find_first<JumpCollecting_RabbitController>();
  // With both ends of the range at 50 the rabbit has no other x to go to, and the line below puts
  // it there at once.
  rabbit->horizontalRange = {50, 50};
  rabbit->transform().set_position({50, rabbit->transform().position().y, 0});
  auto right = [&] {
    for (auto* l : set_of(spawner))
      if (l->correct) return l;
    return static_cast<JumpCollecting_PickableLetter*>(nullptr);
  };
  for (int i = 0; i < 15; ++i) {
    JumpCollecting_PickableLetter* l = right();
    ASSERT_TRUE(l && !l->gameEnder);
    game->OnLetterCollect(l->transform().position(), l, l->object());
    // A new set follows every letter, so right() finds one on each turn. The call after the
    // fifteenth letter is the one that brings the star.
    spawner->SpawnLetters();
    m.step(1);
  }
  EXPECT_TRUE(JumpCollecting_GameManager::finishedCollecting);
  // Input must stay open here, unlike the ending without a star, because the child still has to
  // reach the star.
  EXPECT_FALSE(JumpCollecting_GameManager::preventInput);
  EXPECT_TRUE(m.calls("ShowEndScreen").empty());
  JumpCollecting_PickableLetter* star = right();
  ASSERT_TRUE(star && star->gameEnder);
  EXPECT_EQ(star->letterSprite.get()->sprite->path(), "Sprites/Minigames/JumpCollecting/Star");
  // Both the star's own ending call and the usual collection are made for the same pickup, and
  // together they must lead to a single end screen.
  game->EndGameUsingEndingStar();
  game->OnLetterCollect(star->transform().position(), star, star->object());
  const double picked = m.calls("CollectToChest").back().time;
  ASSERT_TRUE(m.run_until("ShowEndScreen", 1));
  EXPECT_NEAR(m.calls("ShowEndScreen")[0].time - picked, 0.25 + 1.0 / 60, 1.5 / 60);
  m.run_seconds(1);
  EXPECT_EQ(m.calls("ShowEndScreen").size(), 1u);
}

// Left alone, held and tapped at random, the rabbit's hops all land back on the ground and never
// rise past a jump's height; the winning script then still ends the screen once.
TEST(JumpCollectingJump, EveryHopLandsOnTheGroundHoweverLongTheChildWaitsOrPlays) {
  const std::string holds = "+1 repeat 8 7 hold 300 800 6\n+0.5 repeat 40 1.3 tap 1500 300\n";
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    // Seeds 3 and 6 leave the rabbit alone, 1 and 4 play the holds and taps, and 2 and 5 make
    // random gestures.
    const int play = static_cast<int>(seed % 3);  // 0 alone, 1 long holds and taps, 2 random gestures
    SCOPED_TRACE(testing::Message() << "seed " << seed << " play " << play);
    Minigame m({.scene = "Island5_Game1", .letter = "alf", .seed = seed,
                .script = play == 0 ? "" : play == 1 ? holds : minigame_harness::random_play(seed, {.seconds = 60, .every = 0.3})});
    m.step();
    auto* r = m.world().find_first<JumpCollecting_RabbitController>();
    ASSERT_NE(r, nullptr);
    const float ground = r->transform().position().y;
    float highest = ground, lowestLanding = ground, highestLanding = ground;
    bool air = false;
    // Runs for at most 3600 frames, a minute at 60 frames a second, and stops sooner if the play
    // itself reaches the end screen.
    for (int f = 0; f < 60 * 60 && m.calls("ShowEndScreen").empty(); ++f) {
      m.step();
      const float y = r->transform().position().y;
      highest = std::max(highest, y);
      // A landing is the frame in which inAir turns from true to false. Keeping both the lowest
      // and the highest one catches a hop that ends under the ground as well as one that ends
      // above it.
      if (air && !r->inAir) lowestLanding = std::min(lowestLanding, y), highestLanding = std::max(highestLanding, y);
      air = r->inAir;
    }
    EXPECT_NEAR(lowestLanding, ground, 1e-4f);
    EXPECT_NEAR(highestLanding, ground, 1e-4f);
    EXPECT_LE(highest, ground + r->jumpHeightRange.y + 1e-3f);
    // Random play may already have finished the game. The winning script is played only if it has
    // not, so that the single end call can be checked either way.
    if (m.calls("ShowEndScreen").empty()) m.play(minigame_harness::winning_script("Island5_Game1", "alf"));
    ASSERT_TRUE(m.run_until("ShowEndScreen", 240));
    m.run_seconds(1);
    EXPECT_EQ(m.calls("ShowEndScreen").size(), 1u);
    EXPECT_EQ(m.errors(), std::vector<std::string>{});
  }
}
