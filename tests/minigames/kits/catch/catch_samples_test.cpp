// The catch samples, played from a fresh store by their scripts (the basket following the right
// eggs) to exactly one end screen.
#include <gtest/gtest.h>

#include "minigames/kits/catch/GameManager.h"
#include "tests/minigames/kits/catchfly_fixture.h"

TEST(CatchSamples, EachIsWonByItsScriptWithOneEndScreen) {
  for (const char* name : {"Kit_CatchDrop", "Kit_CatchThrow"}) {
    SCOPED_TRACE(name);
    catchfly::Game g;
    g.play_sample(name, 90, 1);
    ASSERT_EQ(g.hub("ShowEndScreen").size(), 1u);
    EXPECT_EQ(g.hub("PlayMonsterInstruction").size(), 1u);  // a first visit
    GameManager* m = GameManager::Ins.get();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsFinished);
    EXPECT_GE(m->Score, 12);
    EXPECT_EQ(g.errors(), std::vector<std::string>{});
  }
}
