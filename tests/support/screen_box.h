// Where a UI object or a world sprite stands on the screen: the box round its four corners, in
// pixels (y from the bottom, as the canvas counts), for the tests that check what covers what; and
// whether what a tap hits is a given object's.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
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
  bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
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

// The screen box of a sprite renderer's picture as `cam` shows it, or of `part` of it ([x, y, w, h]
// image pixels from the picture's top-left; the Simple draw mode only, else the whole picture).
inline ScreenBox sprite_box(const eng::SpriteRenderer& r, const eng::Camera& cam,
                            std::optional<eng::Vec4> part = std::nullopt) {
  eng::Vec3 q[4];
  r.local_quad(q);
  if (part && r.sprite && r.draw_mode == eng::SpriteDrawMode::Simple) {
    const float ppu = r.sprite->pixels_per_unit, top = q[2].y;
    const float x0 = q[0].x + part->x / ppu, x1 = x0 + part->z / ppu;
    const float y1 = top - part->y / ppu, y0 = y1 - part->w / ppu;
    q[0] = {x0, y0, 0}, q[1] = {x1, y0, 0}, q[2] = {x1, y1, 0}, q[3] = {x0, y1, 0};
  }
  eng::Vec2 c[4];
  for (int i = 0; i < 4; ++i) {
    eng::Vec3 l = q[i];
    if (r.flip_x) l.x = -l.x;
    if (r.flip_y) l.y = -l.y;
    const eng::Vec3 s = cam.world_to_screen(r.transform().transform_point(l));
    c[i] = {s.x, s.y};
  }
  return ScreenBox::around(c);
}

// A UI hit (ui_raycast's answer) is `root` or an object under it; no hit is under nothing.
inline bool under(const eng::Object* hit, const eng::Object* root) {
  return hit && hit->transform().is_child_of(&root->transform());
}

}  // namespace support
