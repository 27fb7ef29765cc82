// The tree jumping game on sheen's real scene (Island2_Game2), through the minigame harness: the
// swipes, the jump, the tree's levels and items, the stars and the end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/audio/MusicLoopManager.h"
#include "minigames/runner/tree_jumping/SheenJumping_GameManager.h"
#include "minigames/runner/tree_jumping/SheenJumping_PlatformSpawner.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

constexpr double kFrame = 1.0 / 60;
using Spawner = SheenJumping_PlatformSpawner;

struct Tree {
  Minigame m;
  explicit Tree(bool first_visit = false) : m({.scene = "Island2_Game2", .letter = "sheen", .first_visit = first_visit}) {
    m.step();  // the first frame builds the first levels
  }
  SheenJumping_GameManager& mgr() { return *m.world().find_first<SheenJumping_GameManager>(); }
  Spawner& tree() { return *mgr().platformSpawner.get(); }
  double now() const { return eng::Time::now_d() - m.loaded_time(); }
  static float y_of(const eng::Handle<eng::Object>& o) { return o->transform().local_position().y; }
  SheenJumping_PickableItem* item(const Spawner::Objects& items, size_t k) {
    if (k >= items.size() || items[k] == tree().BLANK || !items[k].get()) return nullptr;
    return items[k]->get_component<SheenJumping_PickableItem>();
  }
  void land() {  // the jump under way ends
    for (int f = 0; f < 120 && mgr().triggerJump; ++f) m.step();
  }
};

}  // namespace

TEST(TreeJumping, SwipesAreJudgedStrictlyAgainstTheThreshold) {
  // What a press at the screen centre moved by (dx, dy) and held there for a frame does, seen as
  // (a jump started, the jump's side) from a start on each side: right and left set their side, up
  // keeps it, no swipe changes nothing. (Only frames before the release are judged.)
  enum Kind { None, Right, Left, Up };
  struct Case {
    float dx, dy;
    Kind kind;
  };
  const Case cases[] = {{61, 0, Right}, {60, 0, None}, {-61, 0, Left}, {-60, 0, None}, {0, 61, Up},
                        {0, 60, None}, {61, 59, Right}, {61, 61, None}, {-61, -61, None}, {0, -120, None},
                        {59, 120, Up}};
  for (const Case& c : cases) {
    for (bool side : {true, false}) {
      SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + (side ? " from right" : " from left"));
      Tree t;
      t.mgr().playerSide = side;
      t.m.play("+0 down 960 540\n+0.05 move " + std::to_string(960 + c.dx) + " " + std::to_string(540 + c.dy) +
               "\n+0.05 up\n");
      t.m.run_seconds(0.2);
      const bool jumped = t.mgr().triggerJump;
      EXPECT_EQ(jumped, c.kind != None);
      const bool expected_side = c.kind == Right ? true : c.kind == Left ? false : side;
      EXPECT_EQ(t.mgr().playerSide, expected_side);
    }
  }
}

TEST(TreeJumping, AJumpsPhasesCurveAndSound) {
  Tree t;
  SheenJumping_GameManager& g = t.mgr();
  EXPECT_FLOAT_EQ(g.animStartJumpDuration, 0.125f);
  EXPECT_FLOAT_EQ(g.jumpDuration, 0.5625f);
  EXPECT_FLOAT_EQ(g.animEndJumpDuration, 0.3125f);
  EXPECT_FLOAT_EQ(SheenJumping_GameManager::JumpDurationGlobal, 0.5625f);
  eng::AudioSource* audio = g._audioSource.get();
  ASSERT_NE(audio, nullptr);
  const size_t levels = t.tree().spawnedRightBranches.size();
  g.JumpRight();
  const double start = t.now();
  const eng::Vec2 from = g.startPos, to = g.endPos;
  EXPECT_EQ(g.midPos, (to + eng::Vec2{0, 2}));
  EXPECT_EQ(t.tree().spawnedRightBranches.size(), levels);  // one level used, one added
  g.JumpLeft();  // ignored during the jump, not queued
  EXPECT_EQ(g.endPos, to);
  bool sounded_early = false, mid_checked = false;
  while (g.triggerJump) {
    t.m.step();
    const double e = t.now() - start;
    if (e < 0.125 - 1e-6) {
      EXPECT_EQ(g.transform().position().xy(), from);
    }
    if (e < 0.2 - kFrame - 1e-6 && audio->voice_count() > 0) sounded_early = true;
    if (!mid_checked && e >= 0.125 + 0.5625 / 2) {
      // The flight's middle (u = 0.5, smoothstep twice keeps it): Bezier2 at 0.5.
      const float u = (eng::Time::now() - g.startTime) / g.jumpDuration;
      const float s = eng::smooth_step(0, 1, eng::smooth_step(0, 1, u));
      EXPECT_NEAR(u, 0.5f, 0.05f);
      EXPECT_LT(eng::distance(g.transform().position().xy(), SheenJumping_GameManager::Bezier2(from, g.midPos, to, s)),
                1e-3f);
      mid_checked = true;
    }
  }
  EXPECT_FALSE(sounded_early);
  EXPECT_NEAR(t.now() - start, 1.0, 2 * kFrame);
  EXPECT_LT(eng::distance(g.transform().position().xy(), to), 1e-3f);
  EXPECT_GE(audio->voice_count(), 1);  // the jump sound came
  EXPECT_EQ(SheenJumping_GameManager::Bezier2({0, 0}, {1, 2}, {2, 0}, 0.5f), (eng::Vec2{1, 1}));
}

TEST(TreeJumping, TheFirstFrameBuildsFourLevelsWithTheirLetters) {
  Tree t;
  Spawner& s = t.tree();
  ASSERT_EQ(s.spawnedRightBranches.size(), 4u);
  ASSERT_EQ(s.spawnedLeftBranches.size(), 4u);
  float prev_left = 0;
  for (size_t k = 0; k < 4; ++k) {
    const float right = Tree::y_of(s.spawnedRightBranches[k]), left = Tree::y_of(s.spawnedLeftBranches[k]);
    EXPECT_GE(right - prev_left, 1 - 1e-4f) << k;
    EXPECT_LE(right - prev_left, 3 + 1e-4f) << k;
    EXPECT_GE(std::fabs(left - right), 0.3f - 1e-4f) << k;
    EXPECT_LE(std::fabs(left - right), 0.6f + 1e-4f) << k;
    prev_left = left;
    // Before four right letters: the right letter on one side, nothing on the other, sides in turn.
    SheenJumping_PickableItem* r = t.item(s.spawnedItemsRight, k);
    SheenJumping_PickableItem* l = t.item(s.spawnedItemsLeft, k);
    ASSERT_TRUE((r != nullptr) != (l != nullptr)) << k;
    EXPECT_TRUE((r ? r : l)->correctItem);
    if (k > 0) {
      EXPECT_EQ(r != nullptr, t.item(s.spawnedItemsRight, k - 1) == nullptr) << k;
    }
  }
  // From four on: a wrong letter on the item side, the right one on the other.
  t.mgr().set_collectedItems(4);
  s.NextPlatform();
  s.NextPlatform();
  for (size_t k = 4; k < 6; ++k) {
    SheenJumping_PickableItem* r = t.item(s.spawnedItemsRight, k);
    SheenJumping_PickableItem* l = t.item(s.spawnedItemsLeft, k);
    ASSERT_TRUE(r && l) << k;
    EXPECT_NE(r->correctItem, l->correctItem) << k;
  }
  EXPECT_NE(t.item(s.spawnedItemsRight, 4)->correctItem, t.item(s.spawnedItemsRight, 5)->correctItem);
}

TEST(TreeJumping, TheTargetTurnsTheLettersAheadIntoStarsAndCountsOnce) {
  Tree t;
  SheenJumping_GameManager& g = t.mgr();
  Spawner& s = t.tree();
  g.set_collectedItems(g.correctItemsToPickup - 1);
  g.itemPickedUp(true, {0, 0}, false);
  EXPECT_EQ(g.collectedItems(), g.correctItemsToPickup);
  EXPECT_TRUE(SheenJumping_GameManager::finishedCollecting);
  EXPECT_EQ(t.m.app().log().count("Collect a star to finish"), 1);
  for (const Spawner::Objects* items : {&s.spawnedItemsRight, &s.spawnedItemsLeft})
    for (size_t k = 0; k < items->size(); ++k)
      if (SheenJumping_PickableItem* p = t.item(*items, k)) {
        EXPECT_TRUE(p->hide == (k == 0) || p->starItem) << k;  // level 0 fades, the rest are new stars
        if (k > 0) {
          EXPECT_TRUE(p->starItem && p->correctItem && !p->hide) << k;
        }
      }
  g.itemPickedUp(true, {0, 0}, false);
  EXPECT_EQ(g.collectedItems(), g.correctItemsToPickup);
  EXPECT_EQ(t.m.app().log().count("Collect a star to finish"), 1);
  EXPECT_FALSE(SheenJumping_GameManager::gameEnded);
}

TEST(TreeJumping, AStarOnARightJumpEndsTheGameOnceAndTheTreeIsClimbedToItsEnd) {
  Tree t;
  SheenJumping_GameManager& g = t.mgr();
  Spawner& s = t.tree();
  g.set_collectedItems(g.correctItemsToPickup);
  SheenJumping_GameManager::finishedCollecting = true;
  s.HideOldItems();
  // Skip levels until a star waits on the right at the next level.
  for (int k = 0; k < 6 && !(t.item(s.spawnedItemsRight, 0) && t.item(s.spawnedItemsRight, 0)->starItem); ++k) {
    g.JumpRight();
    t.land();
  }
  ASSERT_TRUE(t.item(s.spawnedItemsRight, 0) && t.item(s.spawnedItemsRight, 0)->starItem);
  g.JumpRight();
  EXPECT_TRUE(SheenJumping_GameManager::gameEnded);
  EXPECT_EQ(t.m.app().log().count("Game Ended"), 1);
  EXPECT_EQ(t.m.app().log().count("End Tree"), 1);
  EXPECT_LE(s.spawnedRightBranches.size(), 2u);
  EXPECT_LE(s.spawnedLeftBranches.size(), 2u);
  ASSERT_TRUE(s.treeEndingReference->active_self());
  EXPECT_GT(s.treeEndingReference->transform().local_position().y, Tree::y_of(s.spawnedRightBranches.back()));
  const size_t after = s.spawnedRightBranches.size() + s.spawnedLeftBranches.size();
  t.land();
  EXPECT_EQ(s.spawnedRightBranches.size() + s.spawnedLeftBranches.size(), after);  // no new level
  eng::AudioSource* music = t.m.world().find_first<MusicLoopManager>()->object()->get_component<eng::AudioSource>();
  ASSERT_TRUE(music->is_playing());
  double out = -1;  // when a side runs out: the jump that takes its last branch
  while (s.rightPlatformAvailable()) {
    g.JumpRight();
    out = t.now();
    t.land();
  }
  ASSERT_TRUE(t.m.run_until("ShowEndScreen", 3));
  const auto end = t.m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(t.m.since_load(end[0]) - out, 1.5, 2 * kFrame);
  EXPECT_TRUE(support::shows_end_screen(end[0].args, {.playEndingSfx = true, .playSpeedEnding = true}));
  EXPECT_FALSE(music->is_playing());
  // Later: no jump, no second end.
  g.JumpLeft();
  g.jumpUp();
  EXPECT_FALSE(g.triggerJump);
  g.loadNextScene();
  t.m.run_seconds(1);
  EXPECT_EQ(t.m.calls("ShowEndScreen").size(), 1u);
  EXPECT_EQ(t.m.app().log().count("Game Ended"), 1);
}

TEST(TreeJumping, AJumpToTheSideLeftAfterTheTrimmingKeepsTheListsWhole) {
  Tree t;
  Spawner& s = t.tree();
  s.spawnedLeftBranches.clear();  // the trimming left the left side empty
  const size_t right = s.spawnedRightBranches.size(), items = s.spawnedItemsRight.size();
  const eng::Vec2 landing = s.getRightPlatform().landingPosition;
  EXPECT_EQ(s.spawnedRightBranches.size(), right - 1);
  EXPECT_TRUE(s.spawnedLeftBranches.empty());
  EXPECT_EQ(s.spawnedItemsRight.size(), items - 1);
  EXPECT_EQ(s.spawnedItemsLeft.size(), items - 1);
  EXPECT_TRUE(std::isfinite(landing.x) && std::isfinite(landing.y));
  s.getLeftPlatform();  // nothing left there: no crash, the right list shortened once more
  EXPECT_EQ(s.spawnedRightBranches.size(), right - 2);
  // Once the end is scheduled no jump starts, even to a side with branches.
  ASSERT_TRUE(s.rightPlatformAvailable());
  s.endScreenShown = true;
  t.mgr().JumpRight();
  EXPECT_FALSE(t.mgr().triggerJump);
}

TEST(TreeJumping, FarBelowTheCameraGoesOnlyWhenTheTrunkGrows) {
  Tree t;
  Spawner& s = t.tree();
  eng::Handle<eng::Object> lowest = s.spawnedRightBranches.front();
  eng::Camera::main()->transform().set_position({0, 40, -10});
  t.m.step();
  EXPECT_TRUE(lowest.get());  // not before a growth
  s.ExtendLog();
  t.m.step();
  EXPECT_FALSE(lowest.get());
  // An object marked for removal that is no longer listed is reported.
  s.toBeDeleted.push_back(s.BLANK);
  s.doGarbageDisposal();
  EXPECT_EQ(t.m.app().log().count("GameObject missing!"), 1);
}

TEST(TreeJumping, ATreeWithoutTemplatesReportsOnceAndBuildsNothing) {
  Tree t;
  eng::Object* o = t.m.world().create_object("BareTree");
  auto* bare = o->add_component<Spawner>();
  bare->NextPlatform();
  EXPECT_TRUE(bare->spawnedRightBranches.empty());
  EXPECT_TRUE(bare->spawnedItemsRight.empty());
  int errors = 0;
  for (const eng::LogRecord& r : t.m.app().log().records)
    if (r.level == eng::LogLevel::error && r.text.find("SheenJumping_PlatformSpawner: no templates in") == 0) ++errors;
  EXPECT_EQ(errors, 1);
}

TEST(TreeJumping, FirstVisitHoldsJumpsUntilTheInstructionEnds) {
  Tree t(true);
  SheenJumping_GameManager& g = t.mgr();
  EXPECT_TRUE(g.preventInput);
  t.m.run_seconds(0.5);
  const auto talk = t.m.calls("PlayMonsterInstruction");
  ASSERT_EQ(talk.size(), 1u);
  EXPECT_NEAR(t.m.since_load(talk[0]), 0.5 + kFrame, 2 * kFrame);
  EXPECT_NEAR(talk[0].args["popInSpeed"].get<double>(), 0.65, 1e-6);
  g.JumpRight();
  EXPECT_FALSE(g.triggerJump);
  t.m.run_seconds(0.7);
  ASSERT_EQ(t.m.calls("SetScreenSeen").size(), 1u);
  EXPECT_NEAR(t.m.since_load(t.m.calls("SetScreenSeen")[0]), 1.15 + kFrame, 2 * kFrame);
  t.m.run_seconds(g.tutorialAudio->length() + 0.1);
  EXPECT_FALSE(g.preventInput);
}
