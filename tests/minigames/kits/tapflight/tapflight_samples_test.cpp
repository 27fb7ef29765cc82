// The tap-to-fly samples, played from a fresh store by their scripts (a tap whenever the flyer is
// below a right letter) to exactly one end screen.
#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "minigames/kits/tapflight/Game1ManagerFaa.h"
#include "tests/minigames/kits/catchfly_fixture.h"

TEST(TapFlySamples, EachIsWonByItsScriptWithOneEndScreen) {
  for (const char* name : {"Kit_TapFly", "Kit_TapFlyObstacles"}) {
    SCOPED_TRACE(name);
    catchfly::Game g;
    g.play_sample(name, 120, 1);
    ASSERT_EQ(g.hub("ShowEndScreen").size(), 1u);
    EXPECT_EQ(g.hub("PlayMonsterInstruction").size(), 1u);
    Game1ManagerFaa* m = Game1ManagerFaa::Instance.get();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->gameCompleted);
    EXPECT_GE(m->Score, 12);
    EXPECT_NE(g.find("Stars(Clone)"), nullptr);  // the win stars swept in
    EXPECT_EQ(g.errors(), std::vector<std::string>{});
  }
}
