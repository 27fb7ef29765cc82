// The kit samples run by the executable itself on a fresh store with their scripted taps
// (tests/fixtures/kits/<scene>.input): the trace shows the sounds, the drivers' lines and the hub.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/command.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The trace is read in full before its directory is removed. A failed run is reported with EXPECT
// because ASSERT cannot be used in a function that returns a value; if no trace was written, the
// list is empty and the counts fail too.
std::vector<json> run_sample(const std::string& scene) {
  const fs::path dir = fs::temp_directory_path() / ("kit-run-" + std::to_string(::getpid()) + "-" + scene);
  fs::create_directories(dir);
  const fs::path trace = dir / "trace.jsonl";
  const auto r = support::run_command(std::string(ENG_GAME_EXE) + " --headless --store :memory: --scene " + scene +
                                      " --frames 600 --input " + ENG_FIXTURES_DIR + "/kits/" + scene + ".input" +
                                      " --trace " + trace.string() + " --data-dir " + (dir / "data").string() + " 2>&1");
  EXPECT_EQ(r.code, 0) << r.out;
  std::vector<json> events;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
  fs::remove_all(dir);
  return events;
}

// The value only has to occur somewhere in the field, and case matters. An event without the key
// counts as an empty string, but a key holding something other than a string makes value() throw.
int count(const std::vector<json>& ev, const std::string& kind, const std::string& key, const std::string& value) {
  int n = 0;
  for (const json& e : ev)
    if (e.value("kind", "") == kind && e.value(key, "").find(value) != std::string::npos) ++n;
  return n;
}

}  // namespace

TEST(KitSamplesRun, EachScriptedRunShowsItsSoundsLinesAndHubCalls) {
  // A row asks for an exact number of matches over the whole run, unless `at_least` turns it into
  // a minimum.
  struct Expect {
    std::string kind, key, value;
    int times;
    bool at_least = false;  // the ball's bounces: as many as the physics gives
  };
  // Audio rows look at the clip alone, not at the operation, so a start and a stop both count:
  // Bubbles gives 2. The wrong-card text leaves out the card's name, so that the two wrong answers
  // are counted together whichever cards they were on.
  const std::vector<std::pair<std::string, std::vector<Expect>>> samples = {
      {"Kit_Common",
       {{"log", "text", "Start signal 1", 1},
        {"log", "text", "CardRight: right card: answer sound, right sound, right particle, poof StarPoof(Clone), shake", 1},
        {"log", "text", "wrong card: answer sound, wrong sound, wrong particle, poof Poff(Clone), shake", 2},
        {"audio", "clip", "Correct", 1},
        {"audio", "clip", "Wrong", 2},
        {"audio", "clip", "Bubbles", 2},  // started, then stopped
        {"audio", "clip", "Chime", 1},
        {"audio", "clip", "Hit", 3, true}}},
      {"Kit_Launcher",
       {{"log", "text", "Launcher: fired at", 2},
        {"log", "text", "Launcher: ball back", 2},
        {"log", "text", "Waypoint index changed to 1", 1},
        {"hub", "call", "ShowEndScreen", 1}}},
  };
  // The trace names the scene in any failure, and each scene is run once, with all its rows
  // counted on the same events.
  for (const auto& [scene, expects] : samples) {
    SCOPED_TRACE(scene);
    const std::vector<json> ev = run_sample(scene);
    for (const Expect& x : expects) {
      const int n = count(ev, x.kind, x.key, x.value);
      if (x.at_least) EXPECT_GE(n, x.times) << x.value;
      else EXPECT_EQ(n, x.times) << x.value;
    }
  }
}
