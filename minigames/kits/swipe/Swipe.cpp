/*
 * Turns per-frame pointer state into a drag vector and sorts such a vector into a direction.
 */
#include "minigames/kits/swipe/Swipe.h"

#include "engine/input/input.h"

namespace kits {

bool TrackSwipe(SwipeFields f, bool pressFrameCounts, bool releaseEndsPress) {
  const eng::Input& in = eng::Input::get();
  const bool pressed = in.pressed();
  if (pressed) {
    f.first = in.press_position();
    f.measure = true;
  }
  if (in.released() && (!pressed || releaseEndsPress)) {
    f.measure = false;
    return false;
  }
  // On this path second and current keep their earlier values, so callers should use them only
  // after true.
  if (!f.measure || (pressed && !pressFrameCounts)) return false;
  f.second = in.position();
  f.current = f.second - f.first;
  return true;
}

SwipeAxis AxisSwipe(eng::Vec2 d, float t) {
  // With t = 50, (10, 80) is Up, but (60, 80) is None because both axes pass the limit.
  const bool level = -t < d.y && d.y < t, straight = -t < d.x && d.x < t;
  if (d.y > t && straight) return SwipeAxis::Up;
  if (d.x < -t && level) return SwipeAxis::Left;
  if (d.x > t && level) return SwipeAxis::Right;
  return SwipeAxis::None;
}

}  // namespace kits
