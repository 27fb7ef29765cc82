// Where a UI object stands on the screen: the box round its rectangle's four corners, in pixels
// (y from the bottom, as the canvas counts), for the tests that check what covers what; and whether
// what a tap hits is a given object's.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "engine/ui/canvas.h"

namespace support {

struct ScreenBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
  eng::Vec2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  // The two share more than an edge.
  bool overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  // The box round four corners.
  static ScreenBox around(const eng::Vec2 (&q)[4]) {
    ScreenBox b{q[0].x, q[0].y, q[0].x, q[0].y};
    for (const eng::Vec2& p : q) {
      b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
      b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    }
    return b;
  }
};

// The screen box of a UI object; one on no canvas is a failure naming it (and an empty box).
inline ScreenBox screen_box(eng::Object& o) {
  eng::Vec2 q[4];
  if (!eng::screen_corners(o, q)) {
    ADD_FAILURE() << o.path() << " is on no canvas";
    return {};
  }
  return ScreenBox::around(q);
}

// A UI hit (ui_raycast's answer) is `root` or an object under it; no hit is under nothing.
inline bool under(const eng::Object* hit, const eng::Object* root) {
  return hit && hit->transform().is_child_of(&root->transform());
}

}  // namespace support
