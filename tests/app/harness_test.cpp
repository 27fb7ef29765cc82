// The executable's harness: exit codes, pacing, determinism, scripted input, trace and dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/command.h"

namespace fs = std::filesystem;

namespace {

using Outcome = support::CommandResult;

fs::path scratch() {
  static fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("harness-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

Outcome run(const std::string& args) {
  const std::string cmd = std::string(ENG_GAME_EXE) + " --headless --content " + ENG_FIXTURES_DIR + "/harness --data-dir " +
                          scratch().string() + "/data --store :memory: " + args + " 2>&1";
  return support::run_command(cmd);
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string last_line(const std::string& s) {
  std::string t = s;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  const size_t nl = t.rfind('\n');
  return nl == std::string::npos ? t : t.substr(nl + 1);
}

}  // namespace

TEST(Harness, FramesTimeAndSteps) {
  Outcome r = run("--scene TwoObjects --frames 120");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(last_line(r.out), "[info] Run ended after 120 frames, game time 2.000 s, 100 physics steps");
  r = run("--scene TwoObjects --dt 0.0016666667 --seconds 1");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(last_line(r.out), "[info] Run ended after 600 frames, game time 1.000 s, 50 physics steps");
}

TEST(Harness, BadArgumentsAndMissingScene) {
  Outcome r = run("--scene NoSuchScene --frames 1");
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.out.find("Scene not found: NoSuchScene"), std::string::npos) << r.out;
  r = run("--frames x");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("Usage:"), std::string::npos);
  for (const char* args : {"--seconds nan", "--dt 1e-300", "--screenshot nan:shot.png", "--frames 1 --bogus"}) {
    r = run(args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
  }
  r = run("--help");
  EXPECT_EQ(r.code, 0);
  for (const char* opt : {"--input", "--trace", "--dump", "--screenshot", "--seed", "--bg-load-frames"})
    EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST(Harness, SeedsRepeatAndDiffer) {
  const fs::path a = scratch() / "a.log", b = scratch() / "b.log", c = scratch() / "c.log";
  run("--scene Draws --frames 3 --seed 7 --log-file " + a.string());
  run("--scene Draws --frames 3 --seed 7 --log-file " + b.string());
  run("--scene Draws --frames 3 --seed 8 --log-file " + c.string());
  EXPECT_EQ(slurp(a), slurp(b));
  EXPECT_NE(slurp(a), slurp(c));
  EXPECT_NE(slurp(a).find("draw "), std::string::npos);
}

TEST(Harness, ScriptedInputAndTrace) {
  const fs::path script = scratch() / "in.txt", tr = scratch() / "trace.jsonl";
  std::ofstream(script) << "# presses\n10 down 100 200\n12 up\n";
  Outcome r = run("--scene Probe --frames 20 --input " + script.string());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("pressed 10 at (100, 200)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("released 12 at (100, 200)"), std::string::npos);
  std::ofstream(script) << "scene Probe   # the start-up load counts\n+0.5 tap-object Button\n";
  r = run("--scene Probe --frames 40 --input " + script.string() + " --trace " + tr.string());
  ASSERT_EQ(r.code, 0) << r.out;
  std::ifstream f(tr);
  std::string line;
  bool loaded = false, tap = false, probe_line = false, end = false;
  int64_t tap_frame = -1;
  while (std::getline(f, line)) {
    auto j = nlohmann::json::parse(line);
    ASSERT_TRUE(j.contains("f") && j.contains("t") && j.contains("rt") && j.contains("kind"));
    const std::string k = j["kind"];
    if (k == "scene" && j["op"] == "loaded" && j["name"] == "Probe") loaded = true;
    if (k == "input" && j["event"] == "down" && j["object"] == "Button") {
      tap = true;
      tap_frame = j["f"];
    }
    if (k == "log" && j["text"].get<std::string>().rfind("pressed 29", 0) == 0 && j["context"] == "Probe") probe_line = true;
    if (k == "end") end = j["frames"] == 40;
  }
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(tap);
  EXPECT_EQ(tap_frame, 29);  // 0.5 s after the start-up load (frame 0 is the first frame)
  EXPECT_TRUE(probe_line);
  EXPECT_TRUE(end);
}

TEST(Harness, DumpListsEveryObject) {
  const fs::path d = scratch() / "dump.json";
  Outcome r = run("--scene TwoObjects --frames 1 --dump " + d.string());
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = nlohmann::json::parse(slurp(d));
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[1]["path"], "Thing");
  EXPECT_EQ(j[1]["position"], nlohmann::json({1.0, 2.0, 0.0}));
  EXPECT_EQ(j[0]["components"], nlohmann::json({"Camera"}));
}

TEST(Harness, DumpTypesPrintsTheRegistryAndExits) {
  // Standard output only: the JSON must be readable by the content tools as it stands.
  const auto [code, out] = support::run_command(std::string(ENG_GAME_EXE) + " --dump-types 2>/dev/null");
  EXPECT_EQ(code, 0);
  const auto doc = nlohmann::json::parse(out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << out.substr(0, 200);
  std::map<std::string, nlohmann::json> by_name;
  for (const auto& c : doc["classes"]) by_name[c["name"]] = c;
  ASSERT_TRUE(by_name.count("Button") && by_name.count("Camera") && by_name.count("GlobalManager"));
  EXPECT_EQ(by_name["Button"]["base"], "Selectable");
  bool has_on_click = false;
  for (const auto& f : by_name["Button"]["fields"])
    if (f["name"] == "on_click") has_on_click = f["kind"] == "events";
  EXPECT_TRUE(has_on_click);
  EXPECT_EQ(by_name["Camera"]["fields"][0], nlohmann::json::parse(
      R"({"name": "orthographic_size", "kind": "float", "default": 5.0})"));
}

TEST(Harness, ConsoleLineWithANulByteKeepsItsEnd) {
  // A NUL inside a message must not swallow the rest of its line and the line break with it.
  const fs::path script = scratch() / "nul.txt";
  const std::string text = std::string("+0.1 tap-object Gh") + '\0' + "st\n+0.1 tap-object Nobody\n";
  std::ofstream(script, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  const Outcome r = run("--scene Probe --frames 30 --input " + script.string());
  std::istringstream lines(r.out);
  std::string line;
  int messages = 0;
  bool ghost_whole = false;
  while (std::getline(lines, line)) {
    if (line.find("no active object") == std::string::npos) continue;
    ++messages;
    // The script's path leads the message, so look for the end of the pattern after its start.
    if (const size_t gh = line.find("Gh"); gh != std::string::npos && line.find("st", gh) != std::string::npos)
      ghost_whole = true;
  }
  EXPECT_EQ(messages, 2) << r.out;
  EXPECT_TRUE(ghost_whole) << r.out;
}

TEST(Harness, AScriptLineOutsideTheClocksRangeExitsTwoNamingFileAndLine) {
  const fs::path script = scratch() / "far.txt";
  std::ofstream(script) << "0 up\n9223372036854775807 tap 1 1\n";
  const Outcome r = run("--scene Probe --frames 5 --input " + script.string());
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find(script.string() + ":2: bad frame number"), std::string::npos) << r.out;
}
