// The rows whose objects pop in from nothing (the matching slots and items, the sheep of sheep
// sorting, the food of cow feeding): a collider that its zero scale hides for a moment is no fault,
// so their winning play logs no collider warning, and the games still end once.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "support/minigame_harness.h"

using minigame_harness::Minigame;

TEST(PopInColliders, RowsThatGrowTheirObjectsFromNothingLogNoDroppedCollider) {
  struct Row {
    const char *scene, *letter;
  } rows[] = {{"Island1_Game1", "seen"}, {"Island2_Game1", "zain"}, {"Island3_Game1", "qaf"}, {"Island4_Game1", "khaa"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.scene) + " " + r.letter);
    Minigame m({.scene = r.scene, .letter = r.letter, .script = minigame_harness::winning_script(r.scene, r.letter)});
    ASSERT_TRUE(m.run_until("ShowEndScreen", 240));
    EXPECT_EQ(m.calls("ShowEndScreen").size(), 1u);
    for (const eng::LogRecord& rec : m.app().log().records)
      EXPECT_EQ(rec.text.find("Collider shape too small"), std::string::npos) << rec.context;
  }
}
