// Every game row of the slot table, played by its winning script on a repeat visit: the island
// scene creates exactly one game, nothing is reported missing, and the script reaches exactly one
// end call with the flags its header names. One test per row; a row whose script is not written
// yet is skipped (our choice: its game is still being built).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "framework/GameLoader.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

class GameRow : public ::testing::TestWithParam<SlotRow> {};

std::string test_name(const ::testing::TestParamInfo<SlotRow>& i) { return row_name(i.param); }

}  // namespace

TEST_P(GameRow, WinningScriptReachesOneEndCall) {
  const SlotRow& r = GetParam();
  if (!std::filesystem::exists(script_path(r.scene, r.letter))) GTEST_SKIP() << "no winning script yet";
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
  EXPECT_TRUE(support::shows_end_screen(calls[0].args, *end));
  for (const eng::LogRecord& rec : m.app().log().records)
    if (rec.level == eng::LogLevel::error && rec.text != "Checking...")
      ADD_FAILURE() << "error logged: " << rec.text << " @ " << rec.context;
}

// A first visit speaks the row's instruction (longer than the silent one-second opening of a game
// without a clip) and marks the screen seen, so the next visit opens at once. The cow feeding game
// has no instruction: its first frame replaces the fish family's, instruction included.
TEST_P(GameRow, FirstVisitSpeaksItsInstructionAndMarksTheScreenSeen) {
  const SlotRow& r = GetParam();
  if (r.game == "cow feeding") GTEST_SKIP() << "a game without an instruction";
  Minigame m({.scene = r.scene, .letter = r.letter, .first_visit = true});
  ASSERT_TRUE(m.run_until("SetScreenSeen", 30)) << "the screen was never marked seen";
  EXPECT_EQ(m.calls("SetScreenSeen")[0].args.value("letter", ""), r.letter);
  const auto spoken = m.calls("PlayMonsterInstruction");
  ASSERT_FALSE(spoken.empty());
  EXPECT_GT(spoken[0].args.value("talkingDuration", 0.0), 1.0) << "no spoken instruction";
}

INSTANTIATE_TEST_SUITE_P(SlotTable, GameRow, ::testing::ValuesIn(game_rows()), test_name);
