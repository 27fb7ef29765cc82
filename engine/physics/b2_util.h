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

// The rotation about z of a body's sine and cosine, as a unit quaternion of its half angle (by the
// better-conditioned formula on each side: no sine or cosine to compute, nothing to normalise).
inline Quat z_rotation(const b2Rot& r) {
  if (r.c >= 0.0f) {
    const float w = std::sqrt(0.5f * (1.0f + r.c));
    return Quat{0.0f, 0.0f, r.s / (2.0f * w), w};
  }
  const float z = std::copysign(std::sqrt(0.5f * (1.0f - r.c)), r.s);
  return Quat{0.0f, 0.0f, z, r.s / (2.0f * z)};
}

}  // namespace eng
