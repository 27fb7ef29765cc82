// The balloon climb of lam on its island scene: the jump and its landing, the columns, the counted
// and uncounted landings, the birds, the win and its single end; the victory jump, the clouds and
// short scene data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/game_registry.h"
#include "minigames/kits/effects/Shared_LetterVanish.h"
#include "minigames/runner/balloon/Lam_Balloon.h"
#include "minigames/runner/balloon/Lam_BalloonGameManager.h"
#include "minigames/runner/balloon/Misc_AutoJump.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"
#include "support/scene_builder.h"
#include "support/test_app.h"

using minigame_harness::Minigame;
using json = nlohmann::json;

namespace {

// One frame. Checks of times allow one or two of these, because events can only fall on whole
// frames.
constexpr float kDt = 1.0f / 60.0f;


// The lam scene on a repeat visit, its own spawning held so that the tests place the balloons.
struct Climb {
  Minigame m{{.scene = "Island2_Game2", .letter = "lam"}};
  Lam_BalloonGameManager* game = nullptr;
  Lam_BalloonSpawner* spawner = nullptr;
  // Spawning stops before the waiting balloons are destroyed, so none is added behind them; the
  // last step lets the destruction take effect before a test places its own.
  Climb() {
    m.step(2);
    game = m.world().find_first<Lam_BalloonGameManager>();
    spawner = m.world().find_first<Lam_BalloonSpawner>();
    spawner->stopSpawning = true;
    for (eng::Transform* c : spawner->upComingContainer.get()->children()) m.world().destroy(c->object());
    m.step();
  }
  // A letter balloon standing still in `column` at height y.
  Lam_Balloon* Place(int column, float y) {
    // A direct call spawns even while stopSpawning is set, and the new balloon is the container's
    // last child. The column it was given is then overwritten.
    spawner->SpawnBalloon();
    Lam_Balloon* b = spawner->upComingContainer.get()->children().back()->object()->get_component<Lam_Balloon>();
    // Side and x have to agree: a jump reads balloonSide to find the balloons in the target column
    // and moves those to the x of another column.
    b->balloonSide = column;
    b->speed = 0.0f;
    b->reachedLimit = true;
    b->transform().set_position({spawner->balloonPositions[static_cast<size_t>(column)].x, y, 0});
    return b;
  }
  // Jumps onto b and runs until the landing is over.
  void JumpOnto(Lam_Balloon* b) {
    // A refused jump leaves isJumping false, so the loop ends at once. The limit of 120 frames (2
    // s) keeps a landing that never ends from hanging the test.
    game->jumpToBalloon(&b->transform());
    for (int k = 0; k < 120 && game->isJumping; ++k) m.step();
  }
};

}  // namespace

// Follows one jump in time: what the call itself changes, the balloon's descent, the monster's
// attachment to it, and only then the count.
TEST(BalloonJump, ALandingOnANewLetterBalloonCountsAfterTheFlightAndTheBalloonSinks) {
  Climb c;
  Lam_Balloon* start = c.spawner->startingBalloon.get()->object()->get_component<Lam_Balloon>();
  Lam_Balloon* target = c.Place(2, 0.0f);
  Lam_Balloon* standing = c.Place(2, 3.0f);  // also in column 2
  const int64_t from = c.m.app().frame() - 1;  // the call comes between frames
  c.game->jumpToBalloon(&target->transform());
  // No frame has run yet: the column is claimed, the other balloon in it moved aside at its own
  // height, and the old balloon released, all inside the call.
  EXPECT_EQ(Lam_BalloonGameManager::OccupiedSide, 2);
  EXPECT_NE(standing->balloonSide, 2);
  EXPECT_EQ(standing->transform().position().x, c.spawner->balloonPositions[static_cast<size_t>(standing->balloonSide)].x);
  EXPECT_EQ(standing->transform().position().y, 3.0f);
  EXPECT_EQ(start->speed, 7.0f);
  EXPECT_TRUE(target->levelBalloon);
  c.game->jumpToBalloon(&standing->transform());  // during the jump: refused
  // The refused call must not replace the target of the jump under way.
  EXPECT_EQ(c.game->chosenBalloon.get(), &target->transform());

  // About 0.78 s after the call the target has come down from 0 to -3.5 and levelBalloon is
  // cleared, but the landing has not been counted yet.
  c.m.run_seconds(0.75 + 2 * kDt);
  EXPECT_NEAR(target->transform().position().y, -3.5f, 1e-3f);
  EXPECT_FALSE(target->levelBalloon);
  EXPECT_EQ(c.game->balloonsPassed, 0);
  EXPECT_TRUE(c.m.calls("CollectToChest").empty());
  c.m.run_seconds(0.1);
  EXPECT_EQ(c.game->monsterReference.get()->parent(), &target->transform());
  for (int k = 0; k < 60 && c.game->isJumping; ++k) c.m.step();
  EXPECT_EQ(c.game->balloonsPassed, 1);
  const auto chest = c.m.calls("CollectToChest");
  ASSERT_EQ(chest.size(), 1u);
  EXPECT_NEAR(chest[0].args["duration"].get<double>(), 2.35, 1e-6);
  // The chest call was made some frames ago and the balloon may have moved since, hence the wide
  // tolerance of 0.6.
  EXPECT_NEAR(chest[0].args["y"].get<double>(), target->transform().position().y + 4.0, 0.6);
  const auto shots = c.m.one_shots(from);
  ASSERT_GE(shots.size(), 2u);
  EXPECT_EQ(shots[0], "Jump");
  EXPECT_EQ(shots[1], "Land");
  EXPECT_EQ(c.game->currentBalloon.get(), &target->transform());
  // The balloon left behind flies off and is gone above y 35.
  for (int k = 0; k < 600 && c.spawner->startingBalloon.get(); ++k) c.m.step();
  // The wait above is up to 10 s; at speed 7 that is 70 units, enough to pass y 35. The reference
  // reads null once the balloon is destroyed.
  EXPECT_EQ(c.spawner->startingBalloon.get(), nullptr);
}

// Three landings that must not add to the count: the balloon underfoot, a wrong one, and the one
// counted last.
TEST(BalloonJump, RefusedOntoTheOwnBalloonAndUncountedOnAWrongOneOrBackOntoTheLastCounted) {
  Climb c;
  Lam_Balloon* first = c.Place(1, 0.0f);
  c.JumpOnto(first);
  ASSERT_EQ(c.game->balloonsPassed, 1);
  const float began = c.game->timeStarted;
  c.game->jumpToBalloon(&first->transform());  // the one it stands on
  EXPECT_FALSE(c.game->isJumping);
  // An unchanged start time shows that the refusal comes before any state of a new jump is
  // written.
  EXPECT_EQ(c.game->timeStarted, began);

  Lam_Balloon* wrong = c.Place(4, 1.0f);
  wrong->SetupBalloon(false);
  c.game->jumpToBalloon(&wrong->transform());
  // Runs to just after the touchdown, so the frames counted below measure the dip alone.
  c.m.run_seconds(0.85 + kDt);
  int frames = 0;
  while (c.game->isJumping && frames < 60) {
    c.m.step();
    ++frames;
  }
  EXPECT_NEAR(frames * kDt, 0.25, 2 * kDt);  // the dip ends at half its 0.5 s
  EXPECT_EQ(c.game->balloonsPassed, 1);
  // Once left, this balloon flies off, so it is brought back to height 0 in its own column before
  // the jump.
  first->transform().set_position({first->transform().position().x, 0.0f, 0});
  c.JumpOnto(first);  // back onto the balloon of the last counted landing
  EXPECT_EQ(c.game->balloonsPassed, 1);
  EXPECT_EQ(c.m.calls("CollectToChest").size(), 1u);
}

// Each pass brings a bird onto the monster and takes it away again; the reaction has to come both
// times, with no loss of count and no jump.
TEST(BalloonBirds, ABirdOnTheMonsterCostsNothingAndEveryTouchReacts) {
  Climb c;
  auto* birds = c.m.world().find_first<Lam_BirdSpawner>();
  eng::Transform* monster = c.game->monsterReference.get();
  int hits = 0;
  for (int touch = 0; touch < 2; ++touch) {
    birds->SpawnBatch();
    eng::Object* bird = birds->birdContainer.get()->children().back()->object();
    bird->transform().set_position(monster->position() + eng::Vec3{0, 2.45f, 0});
    c.m.step(3);
    // Moving the bird far off ends the contact, so the next pass is a new touch and not the same
    // one going on.
    bird->transform().set_position({30, 30, 0});
    c.m.step(3);
    ++hits;
    EXPECT_EQ(c.m.calls("OnHitObstacle").size(), static_cast<size_t>(hits));
    EXPECT_TRUE(bird->active_self());
    EXPECT_TRUE(c.game->starsOverHead.get()->active_self());
  }
  EXPECT_EQ(c.game->balloonsPassed, 0);
  EXPECT_FALSE(c.game->isJumping);
}

// Checks the win in stages: at the tenth landing, 2 s later when the balloon is centred, and 2.5 s
// later when the end screen is called.
TEST(BalloonWin, TheTenthLandingClearsTheSceneCentresTheBalloonAndEndsOnce) {
  Climb c;
  auto* birds = c.m.world().find_first<Lam_BirdSpawner>();
  Lam_Balloon* last = nullptr;
  for (int k = 0; k < 10; ++k) {
    // Columns run 1, 2, 3, 4, 1 and so on, so each new balloon stands in another column than the
    // one the monster is on.
    last = c.Place(1 + k % 4, 0.0f);
    c.JumpOnto(last);
  }
  ASSERT_EQ(c.game->balloonsPassed, 10);
  // The chest call of the tenth landing is the zero point for the time of the end screen.
  const double w = c.m.calls("CollectToChest").back().time;
  EXPECT_TRUE(c.game->won());
  EXPECT_TRUE(birds->disable);
  // centerBalloon is true only while the balloon glides to the middle; it is false again after the
  // 2 s below.
  EXPECT_TRUE(c.spawner->stopSpawning && Lam_BalloonSpawner::centerBalloon);
  for (Shared_LetterVanish* v : c.m.world().find_all<Shared_LetterVanish>()) EXPECT_TRUE(v->hide);
  bool logged = false;
  for (const eng::LogRecord& r : c.m.app().log().records) logged |= r.text == "Win";
  EXPECT_TRUE(logged);

  c.m.run_seconds(2.0 + 2 * kDt);
  EXPECT_FALSE(Lam_BalloonSpawner::centerBalloon);
  EXPECT_NEAR(last->transform().position().x, 0.0f, 0.01f);
  EXPECT_NEAR(last->transform().position().y, -1.5f, 0.05f);
  EXPECT_TRUE(c.game->autoJump && c.game->monsterAutoJumpReference.get()->active_self());
  Lam_Balloon* late = c.Place(2, 0.0f);
  c.game->jumpToBalloon(&late->transform());  // after the win: refused
  EXPECT_FALSE(c.game->isJumping);
  // Has to be an ASSERT, because the first recorded call is read right after it.
  ASSERT_TRUE(c.m.run_until("ShowEndScreen", 1));
  const auto end = c.m.calls("ShowEndScreen");
  EXPECT_NEAR(end[0].time - w, 2.5, 2 * kDt);
  EXPECT_TRUE(support::shows_end_screen(end[0].args, {.playEndingSfx = true, .playSpeedEnding = true}));
  c.game->OnWinEvents();  // a second win changes nothing
  EXPECT_EQ(c.game->balloonsPassed, 10);
  c.m.run_seconds(0.5);  // the next screen loads 0.6 s after the end call
  EXPECT_EQ(c.m.calls("ShowEndScreen").size(), 1u);
}

TEST(BalloonSpawner, EveryFourToFiveSecondsALetterBalloonRisesOutsideTheOccupiedColumn) {
  Climb c;
  for (eng::Transform* t : c.spawner->upComingContainer.get()->children()) c.m.world().destroy(t->object());
  // No jump happens in this test, so column 3 stays the occupied one throughout.
  Lam_BalloonGameManager::OccupiedSide = 3;
  c.spawner->stopSpawning = false;
  std::vector<float> times;
  size_t seen = 0;
  // Thirty seconds with at most 5 s between balloons leaves room for the five or more spawns
  // required below.
  for (int k = 0; k < 60 * 30; ++k) {
    c.m.step();
    const auto& kids = c.spawner->upComingContainer.get()->children();
    if (kids.size() > seen) {
      Lam_Balloon* b = kids.back()->object()->get_component<Lam_Balloon>();
      EXPECT_NE(b->balloonSide, 3);
      EXPECT_EQ(b->speed, 5.0f);
      times.push_back(static_cast<float>(c.m.app().frame()) * kDt);
    }
    // Updated every frame, also when the container shrinks, so a balloon that leaves does not hide
    // the next spawn.
    seen = kids.size();
  }
  ASSERT_GE(times.size(), 5u);
  for (size_t k = 1; k < times.size(); ++k) {
    EXPECT_GE(times[k] - times[k - 1], 4.0f - 2 * kDt);
    EXPECT_LE(times[k] - times[k - 1], 5.0f + 2 * kDt);
  }
}

// The three phases add up to 0.568 + 0.48 + 0.56 = 1.608 s, so the 4 s watched here hold two whole
// jumps and part of a third.
TEST(BalloonVictoryJump, CrouchFlightAndLandingOfOnePointSixSecondsRepeat) {
  Climb c;
  auto* jump = c.game->monsterAutoJumpReference.get()->get_component<Misc_AutoJump>();
  c.game->monsterAutoJumpReference.get()->set_active(true);  // created now: it jumps at once
  EXPECT_NEAR(jump->animStartJumpDuration, 0.568f, 1e-4f);
  EXPECT_NEAR(jump->jumpDuration, 0.48f, 1e-4f);
  EXPECT_NEAR(jump->animEndJumpDuration, 0.56f, 1e-4f);
  const float y0 = jump->startPos.y;
  float top = y0;
  float firstAction = -1;
  for (int k = 0; k < 60 * 4; ++k) {
    c.m.step();
    top = std::max(top, jump->transform().local_position().y);
    // Eleven frames, about 0.18 s, is still inside the first crouch, so this is the start time of
    // the first jump.
    if (k == 10) firstAction = jump->actionStartTime;
  }
  // The height is sampled once a frame and can miss the exact peak, hence the tolerance of 0.3.
  EXPECT_NEAR(top, y0 + 6.5f, 0.3f);
  EXPECT_GT(jump->actionStartTime, firstAction + 1.6f);  // it jumped again
  EXPECT_GE(jump->jumpAnimation.get()->frame(), 1);
}

TEST(BalloonClouds, EachHalfWrapsAtTwiceTheBoundAndTheSinkSpeedsTheBandUp) {
  Climb c;
  auto* clouds = c.m.world().find_first<MonsterJumping_InfiniteClouds>();
  eng::Transform* part = clouds->part1.get();
  // Just above the wrap point, so a single frame carries the half across it. The expected height
  // keeps the overshoot: 0.01 less one frame's travel, plus twice the bound.
  part->set_local_position({0, 0.01f, 0});
  c.m.step();
  EXPECT_NEAR(part->local_position().y, 0.01f - clouds->speed * kDt + 2 * clouds->boundSize, 1e-3f);
  Lam_Balloon* b = c.Place(1, 1.5f);
  c.game->jumpToBalloon(&b->transform());
  // Measured in mid-jump, where the band runs faster; 3 s later the jump is over and the speed is
  // back at its start value.
  c.m.run_seconds(0.3);
  EXPECT_GT(clouds->speed, clouds->startSpeed + 1.0f);
  c.m.run_seconds(3);
  EXPECT_NEAR(clouds->speed, clouds->startSpeed, 1e-3f);
}

TEST(BalloonSceneData, ShortArraysOrOneColumnAreNamedOnceAndSkipped) {
  struct Case {
    int columns;
    int sounds;  // letter clips beside two letter sprites
    bool spawns;
  };
  // With one column nothing may keep spawning. With two columns but one clip for two letter
  // sprites, balloons still come, only without a sound.
  for (const Case k : {Case{1, 2, false}, Case{2, 1, true}}) {
    SCOPED_TRACE(k.columns);
    // A new app for each case, so errors logged in the first are not counted in the second.
    eng::TestApp t{{.types = {register_game_types}}};
    t.add_resource("Fx/A", "sprite", R"({"size": [10, 10]})");
    t.add_resource("Fx/S", "audio", R"({"length": 0.2})");
    eng::SceneBuilder s;
    // The template is inactive, so it serves only as the source of copies and does not act as a
    // balloon itself.
    const int tmpl = s.obj("Balloon", 0, {{"active", false}});
    const int shown = s.comp(s.obj("Letter", tmpl), "SpriteRenderer");
    s.comp(tmpl, "Lam_Balloon", {{"letterSprite", eng::SceneBuilder::ref(shown)},
                                 {"letterSprites", json::array({eng::SceneBuilder::asset("Fx/A"), eng::SceneBuilder::asset("Fx/A")})},
                                 {"letterCorrespondingSFX", json(std::vector<json>(static_cast<size_t>(k.sounds),
                                                                                  eng::SceneBuilder::asset("Fx/S")))},
                                 {"balloonSprites", json::array({eng::SceneBuilder::asset("Fx/A")})},
                                 {"effectsColorPerSprite", json::array({json::array({1, 0, 0, 1})})}});
    const int box = s.obj("UpComing", 0);
    json columns = json::array();
    for (int c = 0; c < k.columns; ++c) columns.push_back({4 * c, -10});
    s.comp(s.obj("Spawner", 0), "Lam_BalloonSpawner", {{"balloonPrefab", eng::SceneBuilder::ref(tmpl)},
                                                       {"upComingContainer", eng::SceneBuilder::ref(box)},
                                                       {"balloonPositions", columns}});
    t.add_scene("S", s.text());
    ASSERT_TRUE(t.load("S").ok);
    // With 4 to 5 s between spawns, 10 s is enough for the two balloons expected below.
    t.run_seconds(10);
    auto* spawner = t.world().find_first<Lam_BalloonSpawner>();
    const auto& spawned = spawner->upComingContainer.get()->children();
    EXPECT_EQ(spawned.size() >= 2, k.spawns);
    int errors = 0;
    for (const eng::LogRecord& r : t.log().records) errors += r.level == eng::LogLevel::error;
    // The second case spawns at least twice from the same short array, so exactly one error shows
    // that the message is not repeated for each balloon.
    EXPECT_EQ(errors, 1);
    // Even a balloon showing the first letter sprite, which does have a clip, gets none: arrays of
    // unequal length switch the sound off for all.
    for (eng::Transform* b : spawned) EXPECT_EQ(b->object()->get_component<Lam_Balloon>()->correspondingSFX, nullptr);
  }
}
