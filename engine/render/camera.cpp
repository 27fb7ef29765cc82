/*
 * Maps points between screen pixels, viewport fractions and world space for an orthographic view,
 * and finds the cameras of the current World. Screen conversions go through the viewport form,
 * where 0 to 1 spans the view, so half_extents() and the transform are applied in just two
 * mutually inverse methods. Camera lookups query the World on each call and give an empty result
 * when there is none.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/render/material.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"

namespace eng {

void Camera::describe(FieldBinder& b) {
  b.field("orthographic_size", ortho_size_);
  b.field("depth", depth_);
  b.field("background", background_);
  int64_t mask = culling_mask;
  b.field("culling_mask", mask);
  // The mask travels as a signed 64-bit value, so the default 0xffffffff is 4294967295 rather than
  // -1; the cast back keeps the low 32 bits.
  if (b.reading()) culling_mask = static_cast<uint32_t>(mask);
  b.field("clear", clear);
  b.field("post_process", post_process);
}

std::vector<Camera*> Camera::all_in_draw_order() {
  std::vector<Camera*> out;
  if (World* w = World::current())
    for (Camera* c : w->find_all_cached<Camera>())
      if (c->enabled()) out.push_back(c);
  // The sort must be stable: cameras of equal depth keep the order the world listed them in.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  return out;
}

Ray Camera::screen_point_to_ray(Vec3 px) const {
  Ray r;
  r.origin = screen_to_world({px.x, px.y, 0.0f});
  r.direction = transform().forward();
  return r;
}

float Camera::distance_to(Vec3 world) const {
  const Transform& t = transform();
  return (t.rotation().inverse() * (world - t.position())).z;
}

Camera* Camera::main() {
  World* w = World::current();
  if (!w) return nullptr;
  Camera* found = nullptr;
  w->visit_all(false, [&](const Object& o) {
    // A tagged object with no enabled camera doesn't settle the search, since the callback returns
    // true for it.
    if (o.tag() != "MainCamera") return true;
    for (Camera* c : o.get_components<Camera>())
      if (c->enabled()) {
        found = c;
        return false;
      }
    return true;
  });
  return found;
}

float Camera::aspect() const {
  // Zero or a negative override counts as none, which is why reset_aspect() can store -1.
  if (aspect_override_ > 0.0f) return aspect_override_;
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

int Camera::pixel_width() const { return Screen::width(); }
int Camera::pixel_height() const { return Screen::height(); }

Vec3 Camera::viewport_to_world(Vec3 v) const {
  const Vec2 he = half_extents();
  // With size 5 and aspect 2 the half extents are (10, 5), so viewport (0.75, 0.5) becomes local
  // (5, 0); z stays a distance in world units.
  const Vec3 local{(v.x * 2.0f - 1.0f) * he.x, (v.y * 2.0f - 1.0f) * he.y, v.z};
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Vec3 Camera::world_to_viewport(Vec3 w) const {
  const Transform& t = transform();
  const Vec3 local = t.rotation().inverse() * (w - t.position());
  const Vec2 he = half_extents();
  return {local.x / he.x * 0.5f + 0.5f, local.y / he.y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::screen_to_viewport(Vec3 px) const {
  return {px.x / static_cast<float>(pixel_width()), px.y / static_cast<float>(pixel_height()), px.z};
}

Vec3 Camera::viewport_to_screen(Vec3 v) const {
  return {v.x * static_cast<float>(pixel_width()), v.y * static_cast<float>(pixel_height()), v.z};
}

Vec3 Camera::screen_to_world(Vec3 px) const { return viewport_to_world(screen_to_viewport(px)); }
Vec3 Camera::world_to_screen(Vec3 w) const { return viewport_to_screen(world_to_viewport(w)); }

}  // namespace eng
