/*
 * Maps one raw window event to at most one pointer action. It keeps no state: the caller passes in
 * the current pointer finger and must store the returned one for the next call.
 */
#include "engine/input/touch_filter.h"

namespace eng {

PointerFilterResult filter_pointer(const RawPointerEvent& e, std::optional<int64_t> finger) {
  PointerFilterResult r{PointerAction::None, finger};
  switch (e.kind) {
    case RawPointerKind::MouseDown:
    case RawPointerKind::MouseUp:
      if (e.from_touch || !e.left_button) return r;
      r.action = e.kind == RawPointerKind::MouseDown ? PointerAction::Down : PointerAction::Up;
      return r;
    case RawPointerKind::MouseMove:
      if (!e.from_touch) r.action = PointerAction::Move;
      return r;
    case RawPointerKind::FingerDown:
      if (finger) return r;
      r.finger = e.finger;
      r.action = PointerAction::Down;
      return r;
    case RawPointerKind::FingerMove:
      // An empty optional equals no id, so a move without a pointer finger is ignored.
      if (finger == e.finger) r.action = PointerAction::Move;
      return r;
    case RawPointerKind::FingerUp:
      if (finger != e.finger) return r;
      r.finger.reset();
      r.action = PointerAction::Up;
      return r;
  }
  return r;
}

}  // namespace eng
