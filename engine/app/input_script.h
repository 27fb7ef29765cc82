// The harness input script: one event per line, "WHEN VERB ARGS"; "#" starts a comment.
// WHEN: a frame number N; "@S" the first frame whose game time is at least S; "+S" S game seconds
// after the previous line's moment. The line "scene NAME" waits for the next time scene NAME
// finishes loading after the previous line's moment, and makes that frame the moment.
// Coordinates are screen pixels (origin bottom-left); S are game seconds.
// Limits (a line beyond them is refused with FILE:LINE): frame numbers 0 to 2^53, the frames the
// clock counts exactly; times and durations 0 to 2^53 frames at the shortest frame time (0.0001 s),
// about 9e11 s; a repeat's N 0 to 2^31 - 1. A script file is a regular file of at most 16 MiB with
// lines of at most 64 KiB (--input refuses anything else with exit code 2).
//
// Verbs: down X Y, move X Y, up, tap X Y (down, then up two frames later), tap-object PATTERN,
// drag-object PATH X Y SECONDS, key NAME down|up, text UTF8, quit, and the gestures:
//   hold X Y S                      press at X Y, release S later
//   hold-object PATTERN S           press on the match, release S later
//   swipe X Y DX DY S               press at X Y, move straight to X+DX Y+DY over S, release
//   swipe-toward PATTERN X Y PX S   a swipe of PX pixels from X Y aimed at the match
//   swipe-side PATTERN REF PX S     a swipe of PX pixels from REF, left or right toward the side of
//                                   REF the match lies on; straight up when the match lies within
//                                   40 px of REF horizontally
//   drag-to PATTERN TARGET S        press on a source, move to a target over S, release
//   follow-object PATTERN S [FROM]  press (on the match, or on FROM), then every frame move to the
//                                   match for S; with FROM only horizontally (the press's height)
//   tap-if REF above|below PATTERN  tap the screen centre when REF lies above (below) the match
//   tap-if REF near PATTERN PX      tap the screen centre when the match nearest REF lies within PX
//                                   pixels of it across the screen (a runner's jump at an obstacle)
//   tap-clear PATTERN               tap-object among the matches a tap at their screen point reaches:
//                                   the point in view, nothing (UI or world) over the match
//   echo PATTERN QUIET EVERY S      for S, repeats what was shown: notes in order each object that
//                                   begins to match PATTERN with its screen point in view (a
//                                   match that stops and matches again is noted again); once QUIET has passed since the last one
//                                   began, taps them in that order EVERY apart and forgets them.
//                                   What begins to match while it taps, and until EVERY after its
//                                   last tap, is not noted (the game answering those taps)
//   repeat N S VERB ARGS...         VERB N times, S apart, the first at the line's moment
//
// PATTERN is NAME[@SPRITE][|PATTERN...]. A PATTERN without "*", "@" or "|" is an object path or
// bare name as before (any active object). Otherwise NAME ("*" matches any run of characters,
// "/" separates the trailing names of the object's path) selects among eligible objects: active,
// and, when the object or its children hold any 2D collider or raycast-target graphic, with one of
// them enabled. "@SPRITE" further asks that the object's own or an active descendant's enabled
// sprite renderer shows a sprite whose resource path matches, at an alpha of at least 0.5. Of the
// matches the one whose screen point lies nearest the pointer's last position is taken (ties: the
// first in hierarchy order); "A|B" takes B's only when A has none. A script's verbs only take
// matches in view, as a finger goes for nothing beyond the screen's edges: their screen point lies
// on the screen, at least a twentieth of its height inside each edge; "A|B" takes B's when none of
// A's is in view.
//
// Our choices: a line whose pattern has no match logs an error naming the line; inside a repeat it
// is skipped silently. drag-to outside a repeat takes the source nearest the pointer and the target
// nearest that source; its k-th run inside a repeat takes the k-th (source, target) pair of the
// eligible sources times targets in hierarchy order, source-major, wrapping around. A new press
// ends the gesture under way (released where it is). A repeat, an echo, and the gesture under way, end
// when a scene finishes loading after they started: they belong to the screen they began on.
// Lines are applied in the input phase of their frame, in file order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class App;
class Object;
class World;

// The eligible objects matching PATTERN (see above), each alternative's in hierarchy order;
// `alternative` receives the index of the alternative that matched (-1: none).
std::vector<Object*> match_objects(const World& world, const std::string& pattern, int* alternative = nullptr);
// The match nearest to a screen point (the rule above), or null. Given a screen's size, only
// matches in view on that screen count.
Object* nearest_match(const World& world, const std::string& pattern, Vec2 to,
                      std::optional<Vec2> screen = std::nullopt);

inline constexpr size_t kMaxScriptBytes = size_t{16} << 20;
inline constexpr size_t kMaxScriptLine = size_t{64} << 10;
inline constexpr int64_t kMaxScriptFrame = int64_t{1} << 53;
inline constexpr double kMaxScriptSeconds = static_cast<double>(kMaxScriptFrame) * 0.0001;

class InputScript {
 public:
  // False with a message naming the line when the script is malformed.
  bool parse(const std::string& text, const std::string& where, std::string& error);
  // Input phase: applies every due line; `predicted_time` is this frame's game time.
  void apply(App& app, int64_t frame, double predicted_time);
  // Makes (frame, time) the moment the first "+S" line counts from (a script set mid-run).
  void start_at(int64_t frame, double time) {
    moment_frame_ = frame;
    moment_time_ = time;
  }
  // Called when a scene finished loading (frame, game time).
  void on_scene_loaded(const std::string& name, int64_t frame, double time);
  bool quit_requested() const { return quit_; }
  bool finished() const {
    return next_ >= lines_.size() && deferred_.empty() && repeats_.empty() && echoes_.empty() && !gesture_.active;
  }

 private:
  enum class When { Frame, At, After, Scene };
  std::string where_;  // the script's file (or given name), for errors at run time
  struct Line {
    int number;
    When when;
    double value = 0;
    std::string verb;
    std::vector<std::string> args;
  };
  struct Deferred {
    int64_t frame;
    enum Kind { Up, Move } kind;
    Vec2 p;
  };
  // The pointer gesture under way: a straight move (Path), a still press (Hold), or a press that
  // follows a pattern's match (Follow).
  struct Gesture {
    enum Kind { Path, Hold, Follow } kind = Path;
    int64_t start_frame = 0;
    double start_time = 0;
    double seconds = 0;
    Vec2 from, to;
    std::string pattern;      // Follow
    bool horizontal = false;  // Follow: keep the press's height
    uint64_t load_seq = 0;
    bool active = false;
  };
  struct Repeat {
    Line line;  // the repeated verb and its arguments, with the repeat line's number
    int remaining;
    double every;
    double next_time;
    int runs = 0;
    uint64_t load_seq;
  };
  // An echo under way: the matches showing now, those that began to show since it last tapped (in
  // order), and the next of them to tap (-1: watching).
  struct Echo {
    std::string pattern;
    double quiet = 0, every = 0, until = 0;
    uint64_t load_seq = 0;
    std::vector<Handle<Object>> showing, shown;
    double last_shown = 0;
    int tapping = -1;
    double next_tap = 0;
  };
  // The verb table: each verb's argument check when the script is read (empty when fine, else the
  // reason) and its run when a line is due.
  struct Args;
  struct Call;
  struct Verb;
  static const std::vector<Verb>& verbs();
  static const Verb* verb(const std::string& name);
  static std::string check(const Args& a);
  // Runs one verb through the verb table; `in_repeat` is the run's index inside a repeat (-1
  // outside one).
  void run_line(App& app, const Line& l, int64_t frame, double time, int in_repeat = -1);
  // The verbs that need more than the table's line.
  void hold(const Call& c, Vec2 p, double seconds, Object* o);
  void drag_to(const Call& c);
  void follow(const Call& c);
  void start_repeat(const Call& c);
  void start_echo(const Call& c);
  void run_echo(App& app, Echo& e, int64_t frame, double time);
  void press(Vec2 p, Object* o);
  void start_gesture(Gesture g, Vec2 press_at, Object* o);
  void end_gesture(Vec2 at);
  std::vector<Line> lines_;
  size_t next_ = 0;
  int64_t moment_frame_ = 0;
  double moment_time_ = 0;
  struct Loaded {
    std::string name;
    int64_t frame;
    double time;
    uint64_t seq;
  };
  std::vector<Loaded> loads_;
  uint64_t load_seq_ = 0;
  uint64_t moment_seq_ = 0;
  std::vector<Deferred> deferred_;
  std::vector<Repeat> repeats_;
  std::vector<Echo> echoes_;
  Gesture gesture_;
  bool quit_ = false;
};

}  // namespace eng
