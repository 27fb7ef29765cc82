// Small helpers between the engine's types and Box2D's (private to the physics module).
#pragma once

#include <box2d/box2d.h>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace eng {

inline Collider* fixture_collider(const b2Fixture* f) {
  return f ? reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}
// Category and mask of a fixture on the layer, from the project's collision matrix.
void layer_filter(int layer, b2Filter& out);
inline b2Vec2 to_b2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 from_b2(b2Vec2 v) { return {v.x, v.y}; }
// The z angle of a rotation, in radians.
inline float z_angle_rad(const Quat& q) {
  // Rotation about z only is the common case; for a general rotation take the image of x.
  const Vec3 r = q * Vec3::right();
  return std::atan2(r.y, r.x);
}

}  // namespace eng
