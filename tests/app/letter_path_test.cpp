// The whole letter path on the real content, headless, driven by a script: splash, the island map
// (its first-run tour, the opening of island 1 and its instruction skipped), a letter's six screens,
// the silent return to the letter view, home; and the saved resume screen across a restart.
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
  // The frame of the n-th (from 1) load of a scene, or -1.
  int64_t loaded_frame(const std::string& name, int n) const {
    for (auto& j : lines)
      if (j["kind"] == "scene" && j["op"] == "loaded" && j["name"] == name && --n == 0) return j["f"];
    return -1;
  }
  // Audio plays on sources whose path ends with `source`, in frames [from, to).
  int plays(const std::string& source, int64_t from, int64_t to) const {
    int n = 0;
    for (auto& j : lines) {
      if (j["kind"] != "audio" || !j.contains("op") || j["op"] != "play" || !j.contains("source")) continue;
      const std::string s = j["source"];
      const int64_t f = j["f"];
      if (f >= from && f < to && s.size() >= source.size() && s.compare(s.size() - source.size(), source.size(), source) == 0)
        ++n;
    }
    return n;
  }
  bool screen_set(const std::string& name, int64_t from) const {
    for (auto& j : lines)
      if (j["kind"] == "service" && j["call"] == "set_current_screen" && j["args"][0] == name && j["f"] >= from) return true;
    return false;
  }
  // The frame of the first write of a store key, or -1.
  int64_t key_frame(const std::string& key, int64_t from = 0) const {
    for (auto& j : lines)
      if (j["kind"] == "store" && j.contains("key") && j["key"] == key && j["f"] >= from) return j["f"];
    return -1;
  }
  int count_logged(const std::string& text) const {
    int n = 0;
    for (auto& j : lines)
      if (j["kind"] == "log" && j.contains("text") && j["text"] == text) ++n;
    return n;
  }
  bool analytics_event(const std::string& name) const {
    for (auto& j : lines)
      if (j["kind"] == "service" && j["call"] == "log_event" && j["args"][0] == name) return true;
    return false;
  }
};

void script(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// The first visit of the map: the tour ends with the camera on island 1 about 17.4 s after the menu's
// first frame; island 1 opens, and its instruction is skipped with a double tap on the HUD monster.
const char* kFirstVisit =
    "scene MainMenu\n+18 tap-object Island1/IslandClick\n"
    "+6.5 tap-object SkipArea\n+0.1 tap-object SkipArea\n";

}  // namespace

TEST(LetterPath, WalksEveryScreenAndReturnsHome) {
  // The walk the benchmark times as well. On the map: the first-run tour is waited out (the camera
  // stands on island 1 about 17.4 s after the menu's first frame), island 1 opens and its
  // instruction is skipped by a double tap; Home from the comic book comes back straight into the
  // letter view; the second visit plays the story and song before Next. The flash cards wait out their
  // first instruction and each card is tapped on top (the screen's centre). The first game is ba's
  // cow mouths: its instruction is skipped by a double tap, then its winning script taps the cows
  // showing ba until the end screen. The second game is ba's cow runner: its instruction is skipped
  // the same way, then its winning script steers the cow onto ba's letters until the end screen.
  // Tracing plays its demonstration (the first visit of ba on island 1), then the walk traces the
  // three forms along their checkpoints.
  const fs::path in = fs::path(ENG_FIXTURES_DIR) / "letter_walk.txt", tr = dir() / "walk.jsonl";
  std::string out;
  ASSERT_EQ(run_game("--seconds 260 --data-dir " + (dir() / "a").string() + " --input " + in.string() + " --trace " +
                         tr.string(),
                     out),
            0)
      << out;
  Trace t(tr);
  const std::vector<std::string> expect = {"SplashScreen", "MainMenu", "ComicBook", "MainMenu", "ComicBook",
                                           "FlashCards", "Island1_Game1", "Tracing", "Island1_Game2", "RewardScreen",
                                           "MainMenu"};
  EXPECT_EQ(t.loaded(), expect) << out;
  EXPECT_EQ(t.loaded_frame("MainMenu"), 89);  // 1.5 s after the start
  EXPECT_TRUE(t.logged("Checking..."));
  EXPECT_TRUE(t.has("store", "key", "PrefsHashingKey_7_15_ProgressTrackerKey_LetterCompletedKey_0_1"));
  EXPECT_TRUE(t.has("store", "key", "PrefsHashingKey_7_15_ProgressTrackerKey_MainMenuSeen"));
  EXPECT_TRUE(t.analytics_event("Session_Length"));
  EXPECT_TRUE(t.analytics_event("Section_Completed"));
  EXPECT_TRUE(t.analytics_event("Active_Screen"));
  // Tracing: the demonstration is remembered under its own key, all three forms were traced to the
  // end (every resource it asked for was there: see the log check below).
  EXPECT_TRUE(t.has("store", "key", "TracingTutorialSeenIsland0_Baa"));
  EXPECT_TRUE(t.logged("<b>ON GAME COMPLETED!</b>"));
  // Both games ran the minigame protocol: the instruction skipped, then waited out, each marking its
  // screen seen (Game1 and Game2 of island 0 for ba); the cows and the runner sent a trail into the
  // chest for each of their twelve right letters, the flash cards theirs after the last word, and
  // Tracing one at its end.
  EXPECT_TRUE(t.logged("Double Tap"));
  EXPECT_TRUE(t.has("store", "key", "PrefsHashingKey_7_15_ProgressTrackerKey_ScreenIdKey_0_4_1"));
  EXPECT_TRUE(t.has("store", "key", "PrefsHashingKey_7_15_ProgressTrackerKey_ScreenIdKey_0_6_1"));
  // Twelve trails from each game, one from each other screen, and the reward screen's own opening.
  const int64_t reward = t.loaded_frame("RewardScreen");
  int chest_opens = 0, reward_opens = 0;
  for (auto& j : t.lines)
    if (j["kind"] == "audio" && j["op"] == "play" && j["clip"] == "ChestOpen") ++(j["f"] < reward ? chest_opens : reward_opens);
  EXPECT_EQ(chest_opens, 26);
  EXPECT_EQ(reward_opens, 1);
  // The comic told its five panels and the cards spoke their three words and the instruction.
  for (const char* clip : {"Story0", "Story1", "Story2", "Story3", "Song", "FlashCards", "0", "1", "2"})
    EXPECT_TRUE(t.has("audio", "clip", clip)) << clip;
  for (auto& j : t.lines) {
    if (j["kind"] == "log") {
      EXPECT_EQ(j["text"].get<std::string>().rfind("Resource ", 0), std::string::npos) << j.dump();
    }
  }
  // The reward screen records the letter at its opening (the screens' scores sum to 100);
  // the double tap on the avatar skips its introduction and home leads back to the map.
  EXPECT_GE(t.key_frame("PrefsHashingKey_7_15_ProgressTrackerKey_LetterCompletedKey_0_1"), reward);
  EXPECT_TRUE(t.logged("finalScore 100"));
  EXPECT_EQ(t.count_logged("Double Tap"), 4);  // the map, both games and the reward screen
  // The silent return: the island's session at once, and no cloud call of the map's own (the one
  // play is the scene flow's opening of the clouds on the load).
  const int64_t back = t.loaded_frame("MainMenu", 2), left = t.loaded_frame("ComicBook", 2);
  ASSERT_GT(back, 0);
  EXPECT_TRUE(t.screen_set("Island 1 Menu", back));
  EXPECT_EQ(t.plays("TransitionController", back + 1, left - 90), 0) << out;
}

TEST(LetterPath, ResumesAtTheSavedScreenAfterARestart) {
  const fs::path data = dir() / "b", in = dir() / "first.txt", in2 = dir() / "second.txt", tr = dir() / "second.jsonl";
  // First run: the comic book, then on to the flash cards, and the process ends there.
  script(in, std::string(kFirstVisit) +
                 "+0.5 tap-object geem\n"
                 "scene ComicBook\n+25 repeat 80 0.5 tap-object NextButton\n"
                 "scene FlashCards\n+0.5 quit\n");
  std::string out;
  ASSERT_EQ(run_game("--seconds 120 --data-dir " + data.string() + " --input " + in.string(), out), 0) << out;
  // Second run: the map offers the sign-up first (closed here), island 1 opens, its letters are
  // tappable once popped in, and the same letter starts again at the flash cards.
  script(in2,
         "scene MainMenu\n+1 tap-object RegistrationCloseButton\n+1 tap-object Island1/IslandClick\n"
         "+6 tap-object geem\n+4 quit\n");
  ASSERT_EQ(run_game("--seconds 30 --data-dir " + data.string() + " --input " + in2.string() + " --trace " + tr.string(),
                     out),
            0)
      << out;
  Trace t(tr);
  const std::vector<std::string> expect = {"SplashScreen", "MainMenu", "FlashCards"};
  EXPECT_EQ(t.loaded(), expect) << out;
}

TEST(LetterPath, TheRewardScreenFillsHatchesAndDressesTheAvatarThenGoesHomeByItself) {
  // The walk of the letter path up to the reward screen, which then runs by itself: the intro is
  // skipped, the full score fills the first egg, the hatching egg takes six taps once it stands,
  // the first-hatch tutorial puts the hat on the avatar and the map loads without a tap.
  std::ifstream walk(fs::path(ENG_FIXTURES_DIR) / "letter_walk.txt");
  std::stringstream all;
  all << walk.rdbuf();
  std::string text = all.str();
  text = text.substr(0, text.find("scene RewardScreen"));
  text += "scene RewardScreen\n+1 tap-object DropZone\n+0.3 tap-object DropZone\n+4.5 tap-object HatchEgg(Clone)\n";
  for (int i = 0; i < 5; ++i) text += "+0.3 tap-object HatchEgg(Clone)\n";
  text += "scene MainMenu\n+0.5 quit\n";
  const fs::path in = dir() / "reward.txt", tr = dir() / "reward.jsonl";
  script(in, text);
  std::string out;
  ASSERT_EQ(run_game("--seconds 280 --data-dir " + (dir() / "r").string() + " --input " + in.string() + " --trace " +
                         tr.string(),
                     out),
            0)
      << out;
  Trace t(tr);
  const int64_t reward = t.loaded_frame("RewardScreen");
  ASSERT_GT(reward, 0) << out;
  const std::string k = "PrefsHashingKey_7_15_rewardTrackerProgress";
  EXPECT_GT(t.key_frame(k + "_rewardTracker_EggScore_0", reward), 0);
  EXPECT_GT(t.key_frame(k, reward), 0);  // the hatched total
  int vibrations = 0;
  for (auto& j : t.lines)
    if (j["kind"] == "device" && j["call"] == "vibrate") ++vibrations;
  EXPECT_EQ(vibrations, 6);
  const int64_t hatched = t.key_frame(k + "_FirstHatch", reward);
  ASSERT_GT(hatched, 0);
  EXPECT_GT(t.key_frame(k + "_rewardTracker_Hats_0", hatched), 0);
  // The tutorial ends 5.5 s after the hatch with the home button flashing; 5 s later the screen goes
  // home by itself, and the map follows after the cloud transition's 1.5 s.
  int64_t home = -1;
  for (auto& j : t.lines)
    if (j["kind"] == "scene" && j["op"] == "requested" && j["name"] == "MainMenu" && j["f"] > hatched) home = j["f"];
  EXPECT_NEAR(static_cast<double>(home - hatched) / 60.0, 12.0, 0.1);
}
