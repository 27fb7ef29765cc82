// Every game row of the slot table, played by its winning script on a repeat visit: the island
// scene creates exactly one game, nothing is reported missing, and the script reaches exactly one
// end call with the flags its header names. A row whose script is not written yet is listed and
// skipped (our choice: its game is still being built).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "framework/GameLoader.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

TEST(GameRows, EachWinningScriptReachesOneEndCall) {
  const auto rows = game_rows();
  std::string unscripted;
  int played = 0;
  for (const SlotRow& r : rows) {
    if (!std::filesystem::exists(script_path(r.scene, r.letter))) {
      unscripted += " " + r.scene + "_" + r.letter;
      continue;
    }
    ++played;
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
  if (!unscripted.empty()) std::printf("game rows without a winning script:%s\n", unscripted.c_str());
  if (played == 0) GTEST_SKIP() << "no game row has its winning script yet";
}
