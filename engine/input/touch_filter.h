// The window's pointer filter: which raw mouse and finger events of a window become the one pointer
// of Input. Pure, so it is tested without a window.
//
// Rules:
// - Mouse events the system synthesised from a touch are dropped (the finger events carry the
//   touch), as are buttons other than the left one.
// - The first finger down is the pointer until it lifts; other fingers meanwhile are ignored, and
//   a finger lifting or moving that is not the pointer does nothing.
// - A real mouse is passed through even while a finger is down (our choice: the window does not
//   arbitrate between two physical devices; Input sees what each reports).
#pragma once

#include <cstdint>
#include <optional>

namespace eng {

enum class RawPointerKind { MouseDown, MouseUp, MouseMove, FingerDown, FingerMove, FingerUp };

struct RawPointerEvent {
  RawPointerKind kind;
  bool from_touch = false;  // mouse events: synthesised from a touch
  bool left_button = true;  // mouse button events: the left button
  int64_t finger = 0;       // finger events: the finger's id
};

enum class PointerAction { None, Down, Move, Up };

struct PointerFilterResult {
  PointerAction action = PointerAction::None;
  std::optional<int64_t> finger;  // the finger that is the pointer after this event
};

// `finger`: the finger that is the pointer before this event (none when no finger is down).
PointerFilterResult filter_pointer(const RawPointerEvent& e, std::optional<int64_t> finger);

}  // namespace eng
