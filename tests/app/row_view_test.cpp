// tools/row_view.py plays a slot row the way its test does: the same host, the same island, visit
// and letter, the script timed from the same load. Four rows' scripts once ended in the test but
// not through the tool (it played every row as a first visit on island 1); every game row here runs
// both ways and must make the same hub calls at the same moments after the island scene's load,
// and end exactly once through the tool. A game that owns no row yet plays the same way from its
// prefab and a letter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/GameLoader.h"
#include "support/command.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"

namespace fs = std::filesystem;
using namespace minigame_harness;

namespace {

// (call, milliseconds after the island scene's load), up to and including the first end call.
using Calls = std::vector<std::pair<std::string, long long>>;

long long ms(double seconds) { return std::llround(seconds * 1000.0); }

Calls until_end(std::vector<std::pair<std::string, double>> calls) {
  Calls out;
  for (const auto& [call, at] : calls) {
    out.emplace_back(call, ms(at));
    if (call == "ShowEndScreen") break;
  }
  return out;
}

// The hub's calls of a run of the tool (its arguments before "--": the row, or a letter and a
// prefab) on the winning script `script`, from the load of `scene` on, with the number of end calls.
struct ToolRun {
  std::vector<std::pair<std::string, double>> calls;
  int ends = 0;
};
ToolRun run_tool(const std::string& row, const std::string& scene, const std::string& script, double seconds) {
  const std::string tag = std::to_string(::getpid()) + "-" + scene + "-" + fs::path(script).stem().string();
  const fs::path out = fs::temp_directory_path() / ("row-view-" + tag);
  const fs::path trace = out.string() + ".jsonl";
  const std::string cmd = "python3 " + (fs::path(ENG_FIXTURES_DIR) / "../../tools/row_view.py").string() + " " + row +
                          " --exe " + ENG_GAME_EXE + " --out " + out.string() + " -- --headless --seconds " +
                          std::to_string(static_cast<int>(seconds) + 5) + " --input " + script + " --trace " +
                          trace.string() + " 2>&1";
  const auto run = support::run_command(cmd);
  EXPECT_EQ(run.code, 0) << run.out;
  ToolRun r;
  double loaded = -1;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    if (loaded < 0 && j.value("kind", "") == "scene" && j.value("op", "") == "loaded" && j.value("name", "") == scene)
      loaded = j["t"].get<double>();
    else if (loaded >= 0 && j.value("kind", "") == "hub") {
      r.calls.emplace_back(j.value("call", ""), j["t"].get<double>() - loaded);
      r.ends += r.calls.back().first == "ShowEndScreen";
    }
  }
  fs::remove_all(out);
  fs::remove(trace);
  EXPECT_GE(loaded, 0) << "the tool's run never loaded " << scene << "\n" << run.out;
  return r;
}

// The harness's calls until its first end call (within `seconds`), from the scene's load.
std::vector<std::pair<std::string, double>> harness_calls(Minigame& m, double seconds) {
  EXPECT_TRUE(m.run_until("ShowEndScreen", seconds));
  std::vector<std::pair<std::string, double>> out;
  for (const HubCall& c : m.calls()) out.emplace_back(c.call, m.since_load(c));
  return out;
}

class RowView : public ::testing::TestWithParam<SlotRow> {};

}  // namespace

TEST_P(RowView, TheToolMakesTheTestsHubCallsAtTheTestsMoments) {
  const SlotRow& r = GetParam();
  constexpr double kSeconds = 240;
  Minigame m({.scene = r.scene, .letter = r.letter, .script = winning_script(r.scene, r.letter)});
  const auto in_test = harness_calls(m, kSeconds);
  const ToolRun tool = run_tool(r.scene + " " + r.letter, r.scene, script_path(r.scene, r.letter), kSeconds);
  EXPECT_EQ(until_end(tool.calls), until_end(in_test));
  EXPECT_EQ(tool.ends, 1) << "end calls through the tool";
}

INSTANTIATE_TEST_SUITE_P(SlotTable, RowView, ::testing::ValuesIn(game_rows()),
                         [](const ::testing::TestParamInfo<SlotRow>& i) { return row_name(i.param); });

// A game that owns no slot row yet plays from its prefab and a letter: the island scene's loader
// makes it in place of the row's game, through the harness and through the tool alike. Here ba's
// cow mouths game (its Game1) plays in ba's Game2 scene, and its cow runner (Game2) in the Game1
// scene the letter's island gives when no scene is named; each is won by its own row's script.
TEST(RowView, AGameWithoutARowPlaysFromItsPrefabAndALetter) {
  const struct {
    std::string scene;  // given to the tool and the harness ("": the letter's island's Game1)
    std::string played, prefab, script_row;
  } cases[] = {
      {"Island1_Game2", "Island1_Game2", "Prefabs/Minigames/CowMouths/ba", "Island1_Game1"},
      {"", "Island1_Game1", "Prefabs/Minigames/CowRunner/ba", "Island1_Game2"},
  };
  constexpr double kSeconds = 240;
  for (const auto& c : cases) {
    Minigame m({.scene = c.scene, .letter = "ba", .prefab = c.prefab, .script = winning_script(c.script_row, "ba")});
    const auto loaders = m.world().find_all<GameLoader>();
    ASSERT_EQ(loaders.size(), 1u) << c.prefab;
    ASSERT_NE(loaders[0]->created(), nullptr) << c.prefab;
    const auto root = nlohmann::json::parse(
        std::ifstream(fs::path(m.app().app().content_dir()) / (c.prefab + ".prefab.json")), nullptr, false);
    EXPECT_EQ(loaders[0]->created()->name(), root["objects"][0].value("name", "") + "(Clone)") << c.prefab;
    const auto in_test = harness_calls(m, kSeconds);
    EXPECT_TRUE(support::shows_end_screen(m.calls("ShowEndScreen").at(0).args, *expected_end(c.script_row, "ba")));

    const std::string row = (c.scene.empty() ? "" : c.scene + " ") + "ba --prefab " + c.prefab;
    const ToolRun tool = run_tool(row, c.played, script_path(c.script_row, "ba"), kSeconds);
    EXPECT_EQ(until_end(tool.calls), until_end(in_test)) << c.prefab;
    EXPECT_EQ(tool.ends, 1) << c.prefab;
  }
}
