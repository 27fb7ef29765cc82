// Reading a swipe from the press on: the horse race's throw, the tree jumping's leaps and the sled's
// lane changes. The fields stay the game's own (they are in its scenes); the kit moves them.
// - TrackSwipe, once a frame: a press starts measuring from its place, a release ends it; while
//   measuring, `second` is the finger's place and `current` its way from the press. Two rules differ
//   between the games: whether the press's own frame is measured (`pressFrameCounts`), and whether
//   a release in the frame of a press ends it (`releaseEndsPress`; otherwise the press goes on).
// - AxisSwipe: up when dy > t with |dx| < t, else left when dx < -t with |dy| < t, else right when
//   dx > t with |dy| < t (all strict), else none.
#pragma once

#include "engine/core/math.h"

namespace kits {

struct SwipeFields {
  eng::Vec2& first;
  eng::Vec2& second;
  eng::Vec2& current;
  bool& measure;
};

// True when `current` was measured this frame.
bool TrackSwipe(SwipeFields f, bool pressFrameCounts, bool releaseEndsPress);

enum class SwipeAxis { None, Up, Left, Right };
SwipeAxis AxisSwipe(eng::Vec2 d, float t);

}  // namespace kits
