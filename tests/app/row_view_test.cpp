// tools/row_view.py plays a slot row the way its test does: the same host, the same island, visit
// and letter, the script timed from the same load. Four rows' scripts once ended in the test but
// not through the tool (it played every row as a first visit on island 1); every game row here runs
// both ways and must make the same hub calls at the same moments after the island scene's load,
// and end exactly once through the tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/command.h"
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

class RowView : public ::testing::TestWithParam<SlotRow> {};

}  // namespace

TEST_P(RowView, TheToolMakesTheTestsHubCallsAtTheTestsMoments) {
  const SlotRow& r = GetParam();
  constexpr double kSeconds = 240;
  Minigame m({.scene = r.scene, .letter = r.letter, .script = winning_script(r.scene, r.letter)});
  ASSERT_TRUE(m.run_until("ShowEndScreen", kSeconds));
  std::vector<std::pair<std::string, double>> in_test;
  for (const HubCall& c : m.calls()) in_test.emplace_back(c.call, m.since_load(c));

  const fs::path out = fs::temp_directory_path() / ("row-view-" + std::to_string(::getpid()) + "-" + r.scene + "_" + r.letter);
  const fs::path trace = out.string() + ".jsonl";
  const std::string cmd = "python3 " + (fs::path(ENG_FIXTURES_DIR) / "../../tools/row_view.py").string() + " " + r.scene +
                          " " + r.letter + " --exe " + ENG_GAME_EXE + " --out " + out.string() + " -- --headless --seconds " +
                          std::to_string(static_cast<int>(kSeconds) + 5) + " --input " + script_path(r.scene, r.letter) +
                          " --trace " + trace.string() + " 2>&1";
  const auto run = support::run_command(cmd);
  ASSERT_EQ(run.code, 0) << run.out;
  std::vector<std::pair<std::string, double>> in_tool;
  double loaded = -1;
  int ends = 0;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    if (loaded < 0 && j.value("kind", "") == "scene" && j.value("op", "") == "loaded" && j.value("name", "") == r.scene)
      loaded = j["t"].get<double>();
    else if (loaded >= 0 && j.value("kind", "") == "hub") {
      in_tool.emplace_back(j.value("call", ""), j["t"].get<double>() - loaded);
      ends += in_tool.back().first == "ShowEndScreen";
    }
  }
  fs::remove_all(out);
  fs::remove(trace);
  ASSERT_GE(loaded, 0) << "the tool's run never loaded " << r.scene << "\n" << run.out;
  EXPECT_EQ(until_end(in_tool), until_end(in_test));
  EXPECT_EQ(ends, 1) << "end calls through the tool";
}

INSTANTIATE_TEST_SUITE_P(SlotTable, RowView, ::testing::ValuesIn(game_rows()),
                         [](const ::testing::TestParamInfo<SlotRow>& i) { return row_name(i.param); });
