// The harness input script: one event per line, "WHEN VERB ARGS"; "#" starts a comment.
// WHEN: a frame number N; "@S" the first frame whose game time is at least S; "+S" S game seconds
// after the previous line's moment. The line "scene NAME" waits for the next time scene NAME
// finishes loading after the previous line's moment, and makes that frame the moment.
// Verbs: down X Y, move X Y, up, tap X Y (down, then up two frames later), tap-object PATH,
// drag-object PATH X Y SECONDS, key NAME down|up, text UTF8, quit.
// Lines are applied in the input phase of their frame, in file order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class App;

class InputScript {
 public:
  // False with a message naming the line when the script is malformed.
  bool parse(const std::string& text, const std::string& where, std::string& error);
  // Input phase: applies every due line; `predicted_time` is this frame's game time.
  void apply(App& app, int64_t frame, double predicted_time);
  // Called when a scene finished loading (frame, game time).
  void on_scene_loaded(const std::string& name, int64_t frame, double time);
  bool quit_requested() const { return quit_; }
  bool finished() const { return next_ >= lines_.size() && deferred_.empty(); }

 private:
  enum class When { Frame, At, After, Scene };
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
  struct Drag {
    int64_t start_frame;
    double start_time;
    double seconds;
    Vec2 from, to;
    bool active = false;
  };
  void run_line(App& app, const Line& l, int64_t frame, double time);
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
  Drag drag_;
  bool quit_ = false;
};

}  // namespace eng
