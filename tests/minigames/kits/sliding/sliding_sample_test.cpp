// The "Kit_Sliding" sample on a fresh store: its stable objects, and a child who taps now and then
// reaches the end screen exactly once.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "tests/minigames/kits/sliding/sliding_fixture.h"

using namespace sliding_fixture;

TEST(KitSlidingSample, HoldsItsStableObjectsAndIsWonByTapsWithOneEndScreen) {
  eng::TestApp t({.types = {register_game_types}});
  ASSERT_TRUE(t.load("Kit_Sliding").ok);
  const std::string path = (std::filesystem::path(t.data_dir()) / "trace.jsonl").string();
  ASSERT_TRUE(eng::trace().open(path));
  t.step(1);
  eng::World& w = t.world();
  for (const char* n : {"KitHost", "Music", "SoundManager", "MainCamera", "Course", "AutoJumpPoint", "Scenery", "EndRelay", "WinHide",
                        "RetryButton"})
    EXPECT_NE(w.find_by_name(n), nullptr) << n;
  for (const char* n : {"Templates/SlopeA", "Templates/SlopeB", "Templates/SlopeMiddle", "Templates/SlopeSpecial",
                        "Templates/SlopeSpecial/Roller", "Templates/SlopeSpecial/FocusZone", "Templates/LetterItem",
                        "Templates/WrongLetter1", "Templates/WrongLetter2", "Templates/Log", "Templates/SlidingCharacter"}) {
    bool found = false;
    w.visit_all(true, [&](const eng::Object& o) {
      found = found || o.path() == n;
      return !found;
    });
    EXPECT_TRUE(found) << n;
  }
  SlidingGameManager* m = w.find_first<SlidingGameManager>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->lettersToCollect, 8);
  for (auto* s : w.find_all<SlidingPlatformController>()) EXPECT_FALSE(s->Flag->active_self());
  // A tap every 1.3 s, up to 120 s or the end screen's move to the next screen. Where the taps fall
  // on the course (the instruction's length shifts them) decides the run: 37 to 92 s have been seen.
  bool left = false;
  for (int i = 0; i < 120 * 60 && !left; ++i) {
    if (i % 78 == 0) t.pointer_down({960, 400});
    if (i % 78 == 2) t.pointer_up();
    t.step(1);
    left = w.active_scene_name() != "Kit_Sliding";
  }
  eng::trace().close();
  EXPECT_TRUE(left) << m->player->transform().position().x << " hits " << count_calls(hub_events(path), "OnHitObstacle");
  const auto ev = hub_events(path);
  EXPECT_EQ(count_calls(ev, "ShowEndScreen"), 1);
  EXPECT_EQ(count_calls(ev, "CollectToChest"), 8);
  EXPECT_EQ(lines_with(t.log(), "Letter PickedUp"), 8);
  for (const std::string& l : t.log().texts()) EXPECT_EQ(l.find("Resource not found"), std::string::npos) << l;
}
