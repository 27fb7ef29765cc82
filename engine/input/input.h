// The primary pointer, debugging keys and text input of one frame.
//
// - One pointer: mouse button 0 or the first touch. Pixels have the origin at the bottom-left, y up.
// - pressed()/released() are true only in the frame of the event; held() from the press frame up to
//   the frame before the release. A press and a release in the same frame set both flags.
// - position() keeps its last value when no finger is down.
// - press_position()/release_position(): where this frame's press (release) happened, position()
//   when there was none. Several events can reach one frame (a slow frame): a press, a release and
//   a move away all in one frame still tap where the finger went down and up.
// - frame_path(): the way the finger went in this frame, every point in order: where it was when the
//   frame began (held from before) or where it went down, each move, and where it went up. Empty
//   when no finger was down during the frame; of several gestures in one frame, the last one's.
// - Events are queued by the platform (window) or the harness script / TestApp (headless) and applied
//   in the input phase of the frame, through the same code path.
// - Two views of one pointer. The UI's (ui_pressed(), ui_released(), ui_pointer_down()) sees every
//   gesture. The world's (pressed(), held(), released(), pointer_down(): what colliders and game
//   code read) hides a gesture the UI took: take_gesture(), called in the input phase of the press
//   frame (the UI module does it for a press on a UI subtree that blocks the world, see
//   engine/ui/selectable.h), hides it from that press up to its release, both included. Positions
//   are the same in both views.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Object;

class Input {
 public:
  static Input& get();

  bool pressed() const { return pressed_ && !taken_; }
  bool held() const { return held_ && !taken_; }
  bool released() const { return released_ && !taken_; }
  Vec2 position() const { return position_; }
  Vec2 press_position() const { return pressed_ ? press_position_ : position_; }
  Vec2 release_position() const { return released_ ? release_position_ : position_; }
  bool pointer_down() const { return down_ && !taken_; }  // a finger is down now (held or pressed this frame)
  const std::vector<Vec2>& frame_path() const;

  // The UI's view: every gesture, taken or not.
  bool ui_pressed() const { return pressed_; }
  bool ui_released() const { return released_; }
  bool ui_pointer_down() const { return down_; }
  // The gesture pressed in this frame belongs to the UI until its release (nothing without a press).
  void take_gesture() {
    if (pressed_) taken_ = true;
  }
  bool gesture_taken() const { return taken_; }

  bool key_down(const std::string& name) const { return keys_down_.count(name) > 0; }
  bool key(const std::string& name) const { return keys_held_.count(name) > 0; }
  bool key_up(const std::string& name) const { return keys_up_.count(name) > 0; }
  // Characters typed this frame, one entry per character (UTF-8).
  const std::vector<std::string>& text() const { return text_; }
  // The band at the bottom of the screen an on-screen keyboard covers while text is typed, in
  // pixels: 0 when there is none (a window on a desktop), set by the platform or a test. What lies
  // in the band cannot be seen; a panel being typed into keeps its field above it.
  float keyboard_height() const { return keyboard_height_; }
  void set_keyboard_height(float px) { keyboard_height_ = px > 0 ? px : 0; }

  // ---- queued events, applied in the next input phase ----
  void queue_down(Vec2 px);
  void queue_move(Vec2 px);
  void queue_up();
  void queue_up_at(Vec2 px);
  void queue_key(const std::string& name, bool down);
  void queue_text(const std::string& utf8);

  // Input phase: applies the queued events of this frame.
  void begin_frame();
  void reset();

  // The object under a screen point, for the trace (set by the pointer router; empty: none).
  std::function<Object*(Vec2)> hit_tester;
  // Where a scripted tap on an object lands, by priority: each provider may answer.
  std::vector<std::function<std::optional<Vec2>(Object&)>> screen_point_providers;
  std::optional<Vec2> screen_point_of(Object& o) const;

 private:
  struct Ev {
    enum Kind { Down, Move, Up, Key, Text } kind;
    Vec2 p;
    std::string s;
    bool down = false;
  };
  std::vector<Ev> queue_;
  bool pressed_ = false, held_ = false, released_ = false, down_ = false;
  bool taken_ = false;  // the current (or just released) gesture is the UI's
  Vec2 position_{};
  Vec2 press_position_{}, release_position_{};
  std::vector<Vec2> path_;
  std::set<std::string> keys_down_, keys_held_, keys_up_;
  std::vector<std::string> text_;
  float keyboard_height_ = 0;
};

}  // namespace eng
