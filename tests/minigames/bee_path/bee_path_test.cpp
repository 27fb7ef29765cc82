// The bee path game on noon's island scene: the start on a first and a repeat visit (and a first
// visit without an audio source), the steering offset and tilt, a wall bounce, the segment ring,
// and the single end at the 15th right bubble.
// The game brings its own camera; the island scene's is retired before the game is created.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/runner/bee_path/BeePath.h"
#include "support/minigame_harness.h"
#include "tests/lessons/lesson_fixture.h"

using minigame_harness::Minigame;

namespace {
struct Bee {
  Minigame m;
  BeeGame2Controller* game = nullptr;
  BeeController* bee = nullptr;
  explicit Bee(bool first) : m({.scene = "Island5_Game2", .letter = "noon", .first_visit = first}) {
    m.step(2);
    game = BeeGame2Controller::Instance();
    bee = m.world().find_first<BeeController>();
  }
  float bee_x() const { return bee->transform().position().x; }
  eng::Vec2 screen(eng::Vec3 p) { return m.app().world_to_screen(p); }
};
}  // namespace

TEST(BeePath, FirstVisitWaitsForTheMonsterThenSteeringTwoSecondsLater) {
  Bee b(true);
  ASSERT_TRUE(b.game && b.bee);
  const auto instr = b.m.calls("PlayMonsterInstruction");
  ASSERT_EQ(instr.size(), 1u);
  EXPECT_EQ(instr[0].args["popInSpeed"], 0.5);
  EXPECT_FALSE(b.game->gameStarted);
  const float y0 = b.game->Segments[0].get()->transform().position().y;
  b.m.run_seconds(1);
  EXPECT_EQ(b.game->Segments[0].get()->transform().position().y, y0);  // the path waits
  ASSERT_TRUE(b.m.run_until("SetScreenSeen", 30));
  EXPECT_TRUE(b.game->gameStarted);
  EXPECT_FALSE(b.game->playerCanMove);
  b.m.run_seconds(2.05);
  EXPECT_TRUE(b.game->playerCanMove);
  EXPECT_LT(b.game->Segments[0].get()->transform().position().y, y0);
}

// A manager without an audio source talks its instruction in silence and then opens play as with
// one; it used to wait for good.
TEST(BeePath, FirstVisitWithoutAnAudioSourceStillOpensPlay) {
  lesson_fixture::Lesson l(true, SceneName::Game2);
  l.t.add_resource("Sfx/Tutorial", "audio", R"({"length": 2})");
  l.open("Game", R"({"format": 1, "objects": [{"id": 1, "name": "Bee", "components": [
    {"id": 2, "type": "BeeGame2Controller", "fields": {"tutorial": {"asset": "Sfx/Tutorial"}}}]}]})");
  BeeGame2Controller* game = l.t.world().find_first<BeeGame2Controller>();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->audioSource.get(), nullptr);
  EXPECT_TRUE(l.g->IsTutorialPlaying());
  // The monster pops out 0.6 + 2 + 0.4 s after it was asked; steering opens 2 s after that.
  l.to(2.95);
  EXPECT_FALSE(game->gameStarted);
  l.to(3.1);
  EXPECT_TRUE(game->gameStarted);
  EXPECT_FALSE(l.g->IsFirstRun(ActiveLetter::ba));
  l.to(5.15);
  EXPECT_TRUE(game->playerCanMove);
  EXPECT_EQ(l.t.log().count("No audio source for the instruction: it is talked in silence"), 1);
}

TEST(BeePath, PressKeepsTheOffsetAndTheTiltFollowsTheMotion) {
  Bee b(false);
  ASSERT_TRUE(b.game->playerCanMove);
  const float x0 = b.bee_x();
  // A press 3 units right of the bee, then a drag of 1 unit left: the bee heads 1 unit left.
  const eng::Vec3 at = b.bee->transform().position() + eng::Vec3{3, 0, 0};
  b.m.app().press_world(at);
  b.m.step(2);
  EXPECT_NEAR(b.bee_x(), x0, 1e-4);  // no jump to the finger
  b.m.app().move_world(at + eng::Vec3{-1, 0, 0});
  b.m.step(1);
  EXPECT_LT(b.bee_x(), x0);
  EXPECT_GT(b.bee->transform().local_euler_angles().z, 0.0f);  // moving left tilts counter-clockwise
  b.m.step(60);
  EXPECT_NEAR(b.bee_x(), x0 - 1, 0.05);
  b.m.app().pointer_up();
}

TEST(BeePath, EdgeThrowsTheBeeBackToTheMiddleWithItsColliderOff) {
  Bee b(false);
  b.m.app().press_world(b.bee->transform().position());
  b.m.step(1);
  b.m.app().move_world(b.bee->transform().position() + eng::Vec3{7, 0, 0});  // into the right hedge
  bool bounced = false;
  for (int f = 0; f < 120 && !bounced; ++f) {
    b.m.step(1);
    bounced = !b.bee->canMove;
  }
  ASSERT_TRUE(bounced);
  EXPECT_FALSE(b.bee->object()->get_component<eng::Collider>()->enabled());
  EXPECT_TRUE(b.bee->starsOverHead.get()->active_self());
  b.m.run_seconds(0.35);
  EXPECT_TRUE(b.bee->canMove);
  EXPECT_TRUE(b.bee->object()->get_component<eng::Collider>()->enabled());
  // Back on the middle line (the nearest waypoint's x), inside the path.
  BeeWaypoint* w = b.game->currentSegment.get()->GetClosestPoint(b.bee->transform().position());
  EXPECT_NEAR(std::fabs(b.bee_x() - w->transform().position().x), 0.0f, 2.5f);
  b.m.app().pointer_up();
}

TEST(BeePath, TheRingRecyclesOnlyFromTheSecondEndContact) {
  Bee b(false);
  BeePathSegment* a = b.game->Segments[0].get();
  BeePathSegment* next = b.game->Segments[1].get();
  EXPECT_FALSE(a->enteredScreen);
  b.game->RecycleSegment(a);
  EXPECT_TRUE(a->enteredScreen);
  const float y = next->transform().position().y;
  EXPECT_EQ(b.game->currentSegment.get(), a);
  b.game->RecycleSegment(a);
  EXPECT_EQ(next->transform().local_position().y, 32.6f);
  EXPECT_NE(next->transform().position().y, y);
  EXPECT_EQ(b.game->currentSegment.get(), next);
  for (const auto& h : next->bubblesPool) EXPECT_TRUE(h.get()->object()->active_self());
}

TEST(BeePath, FifteenthRightBubbleEndsAtOnceAndLaterOnesCountNothing) {
  Bee b(false);
  auto right = [&]() -> BeeItem* {
    for (BeeItem* i : b.m.world().find_all<BeeItem>())
      if (i->correct && i->object()->get_component<eng::Collider>()->enabled()) return i;
    return nullptr;
  };
  for (int k = 0; k < 14; ++k) {
    BeeItem* i = right();
    if (!i) {
      b.game->RecycleSegment(b.game->currentSegment.get());
      b.game->RecycleSegment(b.game->currentSegment.get());
      i = right();
    }
    ASSERT_TRUE(i);
    b.game->OnItemClicked(i);
    b.m.step(1);
  }
  EXPECT_TRUE(b.m.calls("ShowEndScreen").empty());
  EXPECT_FALSE(b.game->gameCompleted);
  b.game->OnItemClicked(right());
  EXPECT_TRUE(b.game->gameCompleted);
  const auto end = b.m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].args["playSpeedEnding"], false);
  EXPECT_EQ(end[0].args["showMonster"], true);
  if (BeeItem* late = right()) b.game->OnItemClicked(late);
  b.m.run_seconds(1);
  EXPECT_EQ(b.m.calls("ShowEndScreen").size(), 1u);
  EXPECT_EQ(b.m.calls("CollectToChest").size(), 15u);
  EXPECT_EQ(b.game->correctCounter, 15);
}
