// The lessons' content of every letter: its story and card set load, and run headless to their end
// with every line spoken and no error or missing resource.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/command.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each name is used in two forms: as it stands for the --set letter= argument, and through
// folder() for the content paths.
const char* kLetters[] = {"alf",  "ba",  "taa",  "thaa", "geem", "haa",  "khaa", "dal",  "thal", "raa",
                          "zain", "seen", "sheen", "sadd", "dadd", "ta",   "tha",  "aeen", "gheen", "faa",
                          "qaf",  "kaf", "lam",  "meem", "noon", "haaa", "waw",  "yaa"};

// Raises the first character only, so "alf" becomes "Alf" and "haaa" becomes "Haaa". The name must
// not be empty. The cast is there because toupper is undefined for negative char values.
std::string folder(std::string l) {
  l[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(l[0])));
  return l;
}

// A missing or malformed file makes parse throw, which fails the calling test with an exception
// instead of a failed expectation.
json read_json(const fs::path& p) {
  std::ifstream f(p);
  return json::parse(f);
}

// The fields of the first component of `type` in a prefab.
json fields_of(const json& doc, const std::string& type) {
  for (auto& o : doc["objects"])
    for (auto& c : o["components"])
      if (c["type"] == type) return c["fields"];
  // Null when no object carries the component. The story's clip count then reads 0, and a lookup
  // in the const deck throws, so the calling test fails either way.
  return json();
}

struct GameRun {
  // One JSON record per line of the trace, in file order. The queries below compare "kind" first
  // and read a kind's own keys only after it matches, because operator[] on const json must not be
  // given an absent key.
  std::vector<json> lines;
  std::string out;
  // Tells whether the clip was started at least once, whatever the order. A play record without a
  // clip counts as the empty name.
  bool played(const std::string& clip) const {
    for (auto& j : lines)
      if (j["kind"] == "audio" && j["op"] == "play" && j.value("clip", "") == clip) return true;
    return false;
  }
  // The stand-in host (no hub: the screen alone) was told `call`.
  bool host_told(const std::string& call) const {
    for (auto& j : lines)
      if (j["kind"] == "service" && j["service"] == "hub" && j["call"] == call) return true;
    return false;
  }
  bool logged(const std::string& text) const {
    for (auto& j : lines)
      if (j["kind"] == "log" && j["text"] == text) return true;
    return false;
  }
  // Texts of warnings as well as errors, returned as a list so that a failed comparison prints
  // them. A run that left no trace also gives an empty list, so the tests pair this with a check
  // that something did happen.
  std::vector<std::string> problems() const {
    std::vector<std::string> found;
    for (auto& j : lines)
      if (j["kind"] == "log" && (j["level"] == "error" || j["level"] == "warning")) found.push_back(j["text"]);
    return found;
  }
};

GameRun run(const std::string& args, const std::string& script = "") {
  // The process id keeps test processes running side by side apart. Runs within one process reuse
  // the same directory, so they must follow one another.
  const fs::path dir = fs::temp_directory_path() / ("lessons-content-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path trace = dir / "trace.jsonl", input = dir / "input.txt";
  std::string cmd = std::string(ENG_GAME_EXE) + " --headless --store :memory: --trace " + trace.string() + " " + args;
  if (!script.empty()) {
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the game starts.
    std::ofstream(input) << script;
    cmd += " --input " + input.string();
  }
  GameRun r;
  r.out = support::run_command(cmd + " 2>&1").out;
  std::ifstream f(trace);
  for (std::string l; std::getline(f, l);) r.lines.push_back(json::parse(l));
  // Removed only after the trace has been read into memory, so the next run cannot pick up this
  // one's trace or input.
  fs::remove_all(dir);
  return r;
}

}  // namespace

TEST(LessonsContent, EveryLetterHasAFivePanelStoryAndThreeCards) {
  const fs::path prefabs = fs::path(ENG_SOURCE_DIR) / "content/Prefabs";
  for (const char* l : kLetters) {
    const json story = read_json(prefabs / "ComicBook/Levels" / folder(l) / "ComicBookInstance.prefab.json");
    EXPECT_EQ(fields_of(story, "ComicBookInstance")["comicClips"].size(), 5u) << l;
    const json deck = fields_of(read_json(prefabs / "FlashCards/Levels" / folder(l) / "Instance.prefab.json"),
                                "FlashCardsController");
    EXPECT_EQ(deck["content"].size(), 3u) << l;
    EXPECT_EQ(deck["contentVo"].size(), 3u) << l;
    for (int i = 0; i < 3; ++i) {
      // Card i must show picture i and speak word i: for "alf", card 2 needs Sprites/Words/Alf/2
      // and Audio/Words/Alf/2.
      EXPECT_EQ(deck["content"][i]["asset"], "Sprites/Words/" + folder(l) + "/" + std::to_string(i)) << l;
      EXPECT_EQ(deck["contentVo"][i]["asset"], "Audio/Words/" + folder(l) + "/" + std::to_string(i)) << l;
    }
  }
}

TEST(LessonsContent, EveryLettersComicPlaysItsFivePanelsToTheEnd) {
  for (const char* l : kLetters) {
    const GameRun r = run(std::string("--scene ComicBook --seconds 50 --set letter=") + l);
    for (const char* clip : {"Story0", "Story1", "Story2", "Story3", "Song"}) EXPECT_TRUE(r.played(clip)) << l << " " << clip;
    EXPECT_TRUE(r.host_told("SetGameCompleted") && r.host_told("SetNextButton")) << l << r.out;
    EXPECT_EQ(r.problems(), std::vector<std::string>{}) << l;
  }
}

TEST(LessonsContent, EveryLettersCardsSpeakTheirThreeWordsToTheEnd) {
  // Without the hub there is no instruction: the top card is tappable after the 1 s deal, the next
  // ones 1.5 s after each tap.
  const std::string taps = "@1.2 tap 960 540\n@2.9 tap 960 540\n@4.6 tap 960 540\n";
  for (const char* l : kLetters) {
    // The taps at 1.2, 2.9 and 4.6 s each come 0.2 s after the card becomes tappable. The last
    // leaves 4.4 s of the 9 for the third word and the end screen.
    const GameRun r = run(std::string("--scene FlashCards --seconds 9 --set letter=") + l, taps);
    for (const char* clip : {"0", "1", "2"}) EXPECT_TRUE(r.played(clip)) << l << " word " << clip;
    EXPECT_TRUE(r.host_told("CollectToChest") && r.host_told("ShowEndScreen")) << l << r.out;
    EXPECT_EQ(r.problems(), std::vector<std::string>{}) << l;
  }
}

TEST(LessonsContent, EveryPhonicsQuestionHasOneRightAnswer) {
  const fs::path prefabs = fs::path(ENG_SOURCE_DIR) / "content/Prefabs/PhonicsGame";
  for (const char* l : kLetters) {
    const json drag = read_json(prefabs / "Levels" / folder(l) / "Instances.prefab.json");
    const json tap = read_json(prefabs / "V2/Levels" / folder(l) / "Instances.prefab.json");
    // Per question (the object id's second part), the slot's id, the pictures' ids and the answers.
    std::map<std::string, int> slot;
    std::map<std::string, std::vector<std::pair<std::string, int>>> pictures;
    for (auto& o : drag["objects"])
      for (auto& c : o["components"]) {
        // The key is the id up to its last slash, so "a/b/c" and "a/b/d" both fall under "a/b".
        const std::string id = o["id"], q = id.substr(0, id.rfind('/'));
        if (c["type"] == "PhonicsDroppable") slot[q] = c["fields"]["itemId"];
        if (c["type"] == "PhonicsDraggable") pictures[q].push_back({o["name"], c["fields"]["itemId"]});
      }
    ASSERT_EQ(slot.size(), 3u) << l;
    // Compared only after the whole prefab is read, since a picture may be listed before its
    // question's slot.
    for (auto& [q, ps] : pictures) {
      ASSERT_EQ(ps.size(), 3u) << l << " " << q;
      // Checks both directions. With a slot id of 7, PictureRight must carry 7 and the other
      // pictures must not, so a second matching picture fails too.
      for (auto& [name, id] : ps) EXPECT_EQ(name == "PictureRight", id == slot[q]) << l << " " << q << " " << name;
    }
    std::map<std::string, int> right;
    for (auto& o : tap["objects"])
      for (auto& c : o["components"])
        if (c["type"] == "PhonicsClickable") {
          const std::string id = o["id"];
          // Adding 0 still creates the entry, so a question without a right answer is counted and
          // then fails the check for exactly 1 below. An absent isCorrect reads as false.
          right[id.substr(0, id.rfind('/'))] += c["fields"].value("isCorrect", false) ? 1 : 0;
        }
    EXPECT_EQ(right.size(), 3u) << l;
    for (auto& [q, n] : right) EXPECT_EQ(n, 1) << l << " " << q;
  }
}

TEST(LessonsContent, EveryLettersPhonicsIsWonByDragsAndTaps) {
  // The slot stands at (0, 1.9) in a view of size 5: (960, 745) on a 1920 x 1080 screen.
  std::string drags, taps;
  for (int q = 0; q < 3; ++q) {
    // Questions are answered at 1.5, 7 and 12.5 s, which leaves 6.5 s of the 19 for the end screen
    // after the last answer.
    const std::string at = "@" + std::to_string(1.5 + 5.5 * q) + " ";
    // Half the screen height, 540 pixels, spans 5 units, or 108 pixels a unit: 540 + 1.9 * 108 is
    // about 745, with y growing upwards.
    drags += at + "drag-object PhonicsGame/Instances(Clone)/Question" + std::to_string(q) + "/PictureRight 960 745 0.5\n";
    taps += at + "tap-object PhonicsGameV2/Instances(Clone)/Question" + std::to_string(q) + "/AnswerRight\n";
  }
  for (const char* l : kLetters) {
    for (const auto& [scene, script] : {std::pair{"PhonicsGame", drags}, std::pair{"PhonicsGameV2", taps}}) {
      const GameRun r = run(std::string("--scene ") + scene + " --seconds 19 --set letter=" + l, script);
      EXPECT_TRUE(r.host_told("ShowEndScreen")) << l << " " << scene << r.out;
      EXPECT_EQ(r.problems(), std::vector<std::string>{}) << l << " " << scene;
    }
  }
}
