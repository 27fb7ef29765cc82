// Every game row of the slot table, played by its winning script on a repeat visit: the island
// scene creates exactly one game, nothing is reported missing, and the script reaches exactly one
// end call with the flags its header names.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "framework/GameLoader.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

TEST(GameRows, EachWinningScriptReachesOneEndCall) {
  const auto rows = game_rows();
  if (rows.empty()) GTEST_SKIP() << "no game rows yet";
  for (const SlotRow& r : rows) {
    SCOPED_TRACE(r.scene + " " + r.letter + " (" + r.game + ")");
    const auto end = expected_end(r.scene, r.letter);
    ASSERT_TRUE(end) << "no \"# ShowEndScreen\" header in " << script_path(r.scene, r.letter);
    Minigame m({.scene = r.scene, .letter = r.letter, .script = winning_script(r.scene, r.letter)});
    const auto loaders = m.world().find_all<GameLoader>();
    ASSERT_EQ(loaders.size(), 1u);
    ASSERT_NE(loaders[0]->created(), nullptr);
    ASSERT_TRUE(m.run_until("ShowEndScreen", 240));
    m.run_seconds(1);
    const auto calls = m.calls("ShowEndScreen");
    ASSERT_EQ(calls.size(), 1u);
    const char* names[] = {"playEndingSfx", "playSpeedEnding", "playSadReaction", "showMonster"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(calls[0].args[names[i]].get<bool>(), (*end)[i]) << names[i];
    for (const eng::LogRecord& rec : m.app().log().records)
      if (rec.level == eng::LogLevel::error && rec.text != "Checking...")
        ADD_FAILURE() << "error logged: " << rec.text << " @ " << rec.context;
  }
}
