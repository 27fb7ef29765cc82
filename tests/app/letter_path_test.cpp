// The whole letter path on the real content, headless, driven by a script: splash, menu, a letter's
// six screens, home; and the saved resume screen across a restart of the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

fs::path dir() {
  static fs::path d = [] {
    fs::path p = fs::temp_directory_path() / ("letter-path-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
  }();
  return d;
}

int run_game(const std::string& args, std::string& out) {
  const std::string cmd = std::string(ENG_GAME_EXE) + " --headless " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int st = pclose(p);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

struct Trace {
  std::vector<nlohmann::json> lines;
  explicit Trace(const fs::path& p) {
    std::ifstream f(p);
    for (std::string l; std::getline(f, l);) lines.push_back(nlohmann::json::parse(l));
  }
  std::vector<std::string> loaded() const {
    std::vector<std::string> out;
    for (auto& j : lines)
      if (j["kind"] == "scene" && j["op"] == "loaded") out.push_back(j["name"]);
    return out;
  }
  int64_t loaded_frame(const std::string& name) const {
    for (auto& j : lines)
      if (j["kind"] == "scene" && j["op"] == "loaded" && j["name"] == name) return j["f"];
    return -1;
  }
  bool has(const std::string& kind, const std::string& key, const std::string& value) const {
    for (auto& j : lines)
      if (j["kind"] == kind && j.contains(key) && j[key].is_string() && j[key] == value) return true;
    return false;
  }
  bool logged(const std::string& text) const { return has("log", "text", text); }
  bool analytics_event(const std::string& name) const {
    for (auto& j : lines)
      if (j["kind"] == "service" && j["call"] == "log_event" && j["args"][0] == name) return true;
    return false;
  }
};

void script(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

}  // namespace

TEST(LetterPath, WalksEveryScreenAndReturnsHome) {
  // The walk the benchmark times as well. On their first visits the stand-in games play the
  // instruction: it is skipped by a double tap in the first game and waited out in the second (a press
  // while it plays is ignored).
  const fs::path in = fs::path(ENG_FIXTURES_DIR) / "letter_walk.txt", tr = dir() / "walk.jsonl";
  std::string out;
  ASSERT_EQ(run_game("--seconds 60 --data-dir " + (dir() / "a").string() + " --input " + in.string() + " --trace " +
                         tr.string(),
                     out),
            0)
      << out;
  Trace t(tr);
  const std::vector<std::string> expect = {"SplashScreen", "MainMenu", "ComicBook", "FlashCards", "Island1_Game1",
                                           "Tracing", "Island1_Game2", "RewardScreen", "MainMenu"};
  EXPECT_EQ(t.loaded(), expect) << out;
  EXPECT_EQ(t.loaded_frame("MainMenu"), 89);  // 1.5 s after the start
  EXPECT_TRUE(t.logged("Checking..."));
  EXPECT_TRUE(t.has("store", "key", "PrefsHashingKey_7_15_ProgressTrackerKey_LetterCompletedKey_0_1"));
  EXPECT_TRUE(t.analytics_event("Session_Length"));
  EXPECT_TRUE(t.analytics_event("Section_Completed"));
  EXPECT_TRUE(t.analytics_event("Active_Screen"));
  // The stand-in games ran the minigame protocol: the instruction skipped, then waited out, each
  // marking its screen seen (Game1 and Game2 of island 0 for ba), and one trail into the chest each.
  EXPECT_TRUE(t.logged("Double Tap"));
  EXPECT_TRUE(t.has("store", "key", "PrefsHashingKey_7_15_ProgressTrackerKey_ScreenIdKey_0_4_1"));
  EXPECT_TRUE(t.has("store", "key", "PrefsHashingKey_7_15_ProgressTrackerKey_ScreenIdKey_0_6_1"));
  int chest_opens = 0;
  for (auto& j : t.lines)
    if (j["kind"] == "audio" && j["op"] == "play" && j["clip"] == "ChestOpen") ++chest_opens;
  EXPECT_EQ(chest_opens, 2);
}

TEST(LetterPath, ResumesAtTheSavedScreenAfterARestart) {
  const fs::path data = dir() / "b", in = dir() / "first.txt", in2 = dir() / "second.txt", tr = dir() / "second.jsonl";
  // First run: the comic book, then on to the flash cards, and the process ends there.
  script(in,
         "scene MainMenu\n+0.5 tap-object geem\n"
         "scene ComicBook\n+0.5 tap-object ScaffoldDone\n+0.3 tap-object NextButton\n"
         "scene FlashCards\n+0.5 quit\n");
  std::string out;
  ASSERT_EQ(run_game("--seconds 30 --data-dir " + data.string() + " --input " + in.string(), out), 0) << out;
  // Second run: the same letter starts again at the flash cards.
  script(in2, "scene MainMenu\n+0.5 tap-object geem\n+4 quit\n");
  ASSERT_EQ(run_game("--seconds 30 --data-dir " + data.string() + " --input " + in2.string() + " --trace " + tr.string(),
                     out),
            0)
      << out;
  Trace t(tr);
  const std::vector<std::string> expect = {"SplashScreen", "MainMenu", "FlashCards"};
  EXPECT_EQ(t.loaded(), expect) << out;
}
