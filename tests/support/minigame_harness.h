// The minigames' harness: an island game scene of the real content played for one letter, with the
// hub's real persistent root ("Prefabs/Hub/PersistentRoot", placed by KitSampleHost as a kit sample
// does), an in-memory store, the seeded clock at 1/60 s, the input script's verbs, and the hub's
// protocol calls read back from the "hub" trace events with their frames.
//
//   minigame_harness::Minigame m({.scene = "Island1_Game1", .letter = "ba", .script = "+1 tap 960 540\n"});
//   m.run_until("ShowEndScreen", 120);          // the script runs from the scene's load
//   EXPECT_EQ(m.calls("ShowEndScreen").size(), 1u);
//
// The convention every game follows, so the tests and the bench find games by themselves:
// - a game is a row of tools/content/data/slots.json whose prefab is not the scaffold stand-in;
// - its winning script is tests/fixtures/games/<Scene>_<letter>.txt: input script lines timed from
//   the island scene's load (the harness puts "scene <Scene>" before them, so the same lines can
//   follow that line in a longer walk), and one header comment
//   "# ShowEndScreen <playEndingSfx> <playSpeedEnding> <playSadReaction> <showMonster>" naming the
//   end call the script must reach (true/false each).
// A game being built plays before it owns a slot row: Options::prefab names its prefab, which the
// island scene's loader then creates for the letter in place of the row's game (the scene may be
// left out: the letter's island's Game1 scene), and its winning script is
// tests/fixtures/games/<PrefabFolder>_<letter>.txt (prefab_script_path) until it takes the row.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/end_screen.h"
#include "support/test_app.h"
#include "support/trace_tail.h"

namespace minigame_harness {

inline constexpr const char* kScaffoldPrefab = "Prefabs/Minigames/ScaffoldMinigame";

struct SlotRow {
  std::string scene, letter, slot, game, prefab;
};
// "Island4_Game2_gheen": a row as a test name; GoogleTest prints a row param the same way.
std::string row_name(const SlotRow& r);
inline void PrintTo(const SlotRow& r, std::ostream* os) { *os << row_name(r); }
// The rows of the slot table that name a real game, in table order.
std::vector<SlotRow> game_rows();
// tests/fixtures/games/<Scene>_<letter>.txt (the file may not exist yet).
std::string script_path(const std::string& scene, const std::string& letter);
// The winning script of a game that owns no slot row yet, by its prefab:
// "Prefabs/Minigames/Peacock/waw" -> tests/fixtures/games/Peacock_waw.txt.
std::string prefab_script_path(const std::string& prefab);
// "Island<N>_Game1" of the letter's island (tools/content/data/letters.json); empty for no letter.
std::string island_game1_scene(const std::string& letter);

// One protocol call of the hub: its name, the frame and game time it was made at, and its
// arguments by name (the trace event's fields).
struct HubCall {
  std::string call;
  int64_t frame = 0;
  double time = 0;
  nlohmann::json args;
};

struct Options {
  std::string scene;         // "Island1_Game1"; with `prefab`, empty: the letter's island's Game1
  std::string letter;        // "ba"
  // A prefab ("Prefabs/Minigames/<Folder>/<letter>") the scene's loader creates for the letter in
  // place of the row's game: a game that owns no row yet. Empty: the row's own game.
  std::string prefab;
  bool first_visit = false;  // false: the screen's instruction was seen before
  uint64_t seed = 1;
  bool echo_log = false;
  int screen_w = 1920, screen_h = 1080;
  double dt = 1.0 / 60.0;    // seconds a frame
  // Input script lines timed from the scene's load, e.g. winning_script(scene, letter).
  std::string script;
};

// A child's random play: taps, swipes of up to half the screen each way and long holds, anywhere
// on a w x h screen but its corners (where the HUD's buttons are: a swipe neither starts nor ends
// there). The defaults are fast play, one gesture every `every` seconds whether the one before has
// ended or not.
struct RandomPlay {
  double seconds = 0;         // gestures start until then
  double every = 0;           // 0: each starts 0.15 to 0.7 s after the one before has ended
  double taps = 0.25;         // the share of taps
  double holds = 0;           // the share of holds of 1 to 4 s; the rest are swipes
  double longest_swipe = 0.3; // swipes take 0.05 s to this
  int w = 1920, h = 1080;
};
// Whether (x, y) lies in a corner of a w x h screen, where the HUD's buttons are.
bool in_hud_corner(double x, double y, double w, double h);
// The play drawn from `seed`, as script lines from now.
std::string random_play(uint64_t seed, const RandomPlay& p);

// The row's winning script (empty, with a test failure, when it is missing).
std::string winning_script(const std::string& scene, const std::string& letter);
// The end call a winning script must reach: the four flags of its header comment.
std::optional<support::EndScreen> expected_end(const std::string& scene, const std::string& letter);
// The same for the script at `path` (prefab_script_path of a game without a row).
std::string winning_script_at(const std::string& path);
std::optional<support::EndScreen> expected_end_at(const std::string& path);

// A letter in view: a picture (a world sprite or a UI image) whose sprite resource is named
// <letter>_<form> ("Sprites/Letters/ba_isolated", or a bubble drawn with its letter inside). Its box
// is the letter's on screen: the part of the picture its descriptor names as "ink" ([x, y, w, h]
// image pixels from the top-left: where the letter's own sprite, Sprites/Letters/<letter>_<form>,
// was drawn into it), else the whole picture.
struct LetterSight {
  const eng::Object* object = nullptr;
  std::string path;    // the object's path
  std::string letter;  // "ba"
  std::string form;    // "isolated", "initial", "medial", "final", "fatha", "damma"
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels, origin bottom-left
  // The height the letter's isolated form would have on screen at this scale: the joined forms are
  // as much smaller or larger than the isolated one as the font makes them, whatever their size.
  float size = 0;
  // The share of the box under what is drawn over it (pictures later in the draw order, outside the
  // letter's own subtree, and the HUD's buttons), and the object that covers the most of it.
  float covered = 0;
  std::string cover;
  float height() const { return y1 - y0; }
};
inline void PrintTo(const LetterSight& l, std::ostream* os) {
  *os << l.letter << "_" << l.form << " " << l.path << " [" << l.x0 << ", " << l.y0 << " .. " << l.x1 << ", "
      << l.y1 << "] size " << l.size;
  if (l.covered > 0) *os << " covered " << l.covered << " by " << l.cover;
}

class Minigame {
 public:
  // Creates the hub for (island of the scene, slot of the scene, letter) and loads the scene; the
  // game's first frame is the next step.
  explicit Minigame(Options o);
  ~Minigame();
  Minigame(const Minigame&) = delete;
  Minigame& operator=(const Minigame&) = delete;

  eng::TestApp& app() { return t_; }
  eng::World& world() { return t_.world(); }
  // The frame and game time of the scene's load (scripts and calls are timed from them).
  int64_t loaded_frame() const { return loaded_frame_; }
  double loaded_time() const { return loaded_time_; }

  // Replaces the script with `lines` timed from now; false with a test failure on a parse error.
  bool play(const std::string& lines);

  void step(int frames = 1) { t_.step(frames); }
  void run_seconds(double s) { t_.run_seconds(s); }
  // Steps until the hub call `call` has been made, at most `seconds`; true when it was.
  bool run_until(const std::string& call, double seconds);

  // The hub's calls so far, all or of one name, in order (the trace is read as it grows).
  std::vector<HubCall> calls(const std::string& call = "") const;
  // The clips (by name) played as one-shots from frame `from_frame` on, in order.
  std::vector<std::string> one_shots(int64_t from_frame) const;
  // Every letter drawn now (active, enabled, at an alpha of at least 0.5, inside its mask), at
  // least partly on screen, in draw order.
  std::vector<LetterSight> letters_in_sight();
  // Seconds from the scene's load to a call.
  double since_load(const HubCall& c) const { return c.time - loaded_time_; }
  // The error-level log lines as "text @ context", but the scene flow's "Checking..." that every
  // end screen logs at that level.
  std::vector<std::string> errors();

 private:
  // Takes in the trace lines written since the last look.
  void sync() const;
  // The island scene's loader set to create o_.prefab for the letter (by ActiveLetter value);
  // false, with a test failure, when the prefab or the loader is missing.
  bool play_prefab(nlohmann::json& scene, size_t letter);

  Options o_;
  eng::TestApp t_;
  std::string trace_path_;
  mutable test::TraceTail tail_;
  mutable std::vector<HubCall> hub_;
  mutable std::vector<std::pair<int64_t, std::string>> shots_;  // (frame, clip) of one-shots
  int64_t loaded_frame_ = 0;
  double loaded_time_ = 0;
};

}  // namespace minigame_harness
