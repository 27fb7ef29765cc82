/*
 * Holds the heavier scalar, vector and quaternion routines, plus a small table of colour names.
 * The quaternion code leans on two rules: rotations are expected at unit length, and a quaternion
 * and its negation mean the same rotation. Degenerate input is caught before a division and falls
 * back to the identity, a plain lerp or a zero angle. look_rotation builds an orthonormal basis
 * and hands it to from_basis, or goes to from_to when that basis is undefined; rotate_towards
 * measures with angle and moves with slerp. No state is kept between calls; smooth_damp's velocity
 * belongs to the caller.
 */
#include "engine/core/math.h"

#include <cstring>

namespace eng {

// Steps a critically damped spring, with k standing in for exp(-x): at x = 1 it is 1 / 2.715 =
// 0.3683 against 0.3679. The caller must pass the same velocity variable back each step.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt, float max_speed) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float original_to = target;
  // Limiting the distance caps the speed. The target is then moved to match the limited distance,
  // so original_to keeps the real one for the overshoot test.
  const float max_change = max_speed * smooth_time;
  change = clamp(change, -max_change, max_change);
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * k;
  float output = target + (change + temp) * k;
  // No overshoot past the target.
  if ((original_to - current > 0.0f) == (output > original_to)) {
    output = original_to;
    // Output was just set to the target, so the velocity becomes 0 and the next step starts from
    // rest.
    velocity = dt > 0.0f ? (output - original_to) / dt : 0.0f;
  }
  return output;
}

// The cross and dot products share the factor of both lengths, so atan2 needs no normalizing:
// (1,0) to (0,1) gives c = 1, d = 0 and 90 degrees.
float signed_angle(Vec2 from, Vec2 to) {
  const float c = from.x * to.y - from.y * to.x;
  const float d = dot(from, to);
  if (from.sqr_magnitude() < 1e-15f || to.sqr_magnitude() < 1e-15f) return 0.0f;
  return std::atan2(c, d) * kRad2Deg;
}

float angle(Vec2 from, Vec2 to) { return std::fabs(signed_angle(from, to)); }

// Turns the direction and blends the length separately: (1,0,0) to (0,3,0) at 0.5 has length 2 at
// 45 degrees, about (1.41, 1.41, 0).
Vec3 slerp(Vec3 a, Vec3 b, float t) {
  t = clamp01(t);
  const float la = a.magnitude(), lb = b.magnitude();
  if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
  const Vec3 na = a / la, nb = b / lb;
  const float d = clamp(dot(na, nb), -1.0f, 1.0f);
  const float theta = std::acos(d) * t;
  // The part of nb at right angles to na; with na it spans the plane of the turn.
  Vec3 rel = nb - na * d;
  Vec3 dir;
  if (rel.sqr_magnitude() < 1e-12f) {
    // Parallel or opposite directions define no plane. Opposite ones blend along their line, and
    // na covers the midpoint where that blend vanishes.
    dir = (d > 0.0f) ? na : lerp(na, nb, t).normalized();
    if (dir.sqr_magnitude() < 1e-12f) dir = na;
  } else {
    rel = rel.normalized();
    dir = na * std::cos(theta) + rel * std::sin(theta);
  }
  return dir * lerp_unclamped(la, lb, t);
}

Quat Quat::euler(float ex, float ey, float ez) {
  const float hx = ex * kDeg2Rad * 0.5f, hy = ey * kDeg2Rad * 0.5f, hz = ez * kDeg2Rad * 0.5f;
  const Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
  const Quat qy{0, std::sin(hy), 0, std::cos(hy)};
  const Quat qz{0, 0, std::sin(hz), std::cos(hz)};
  // The rightmost factor acts first on a vector, which gives z, then x, then y.
  return qy * qx * qz;
}

Quat Quat::angle_axis(float degrees, Vec3 axis) {
  const Vec3 n = axis.normalized();
  if (n.sqr_magnitude() == 0.0f) return identity();
  const float h = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

static Quat from_basis(Vec3 r, Vec3 u, Vec3 f) {
  // Columns r, u, f.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float tr = m00 + m11 + m22;
  Quat q;
  // Each branch divides by a term built from the trace or the largest diagonal element, which
  // keeps s well away from zero; a half turn has trace -1 and needs the later branches.
  if (tr > 0.0f) {
    float s = std::sqrt(tr + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.normalized();
  if (f.sqr_magnitude() == 0.0f) return identity();
  Vec3 r = cross(up, f);
  // With up parallel to forward the roll is undefined, so take the direct turn from +z.
  if (r.sqr_magnitude() < 1e-12f) return from_to(Vec3::forward(), f);
  r = r.normalized();
  const Vec3 u = cross(f, r);
  return from_basis(r, u, f);
}

Quat Quat::from_to(Vec3 from, Vec3 to) {
  const Vec3 a = from.normalized(), b = to.normalized();
  const float d = dot(a, b);
  if (d > 1.0f - 1e-7f) return identity();
  // Opposite vectors make the sum below vanish. Use a half turn about an axis perpendicular to a;
  // right fails as a helper when a lies along x, hence up.
  if (d < -1.0f + 1e-7f) {
    Vec3 axis = cross(Vec3::right(), a);
    if (axis.sqr_magnitude() < 1e-8f) axis = cross(Vec3::up(), a);
    return angle_axis(180.0f, axis);
  }
  const Vec3 c = cross(a, b);
  // (a x b, 1 + a.b) points along the half-angle quaternion, so normalizing it replaces any
  // trigonometry.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

static float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360, which must become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 Quat::euler_angles() const {
  const Quat q = normalized();
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  float ex, ey, ez;
  // With x at 90 or -90 degrees, y and z turn about the same axis. All of it goes to y: euler(90,
  // 30, 10) reads back as (90, 20, 0).
  if (std::fabs(m12) > 0.99999f) {
    ex = m12 < 0.0f ? 90.0f : -90.0f;
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    ey = std::atan2(-m20, m00) * kRad2Deg;
    ez = 0.0f;
  } else {
    ex = std::asin(clamp(-m12, -1.0f, 1.0f)) * kRad2Deg;
    ey = std::atan2(m02, m22) * kRad2Deg;
    ez = std::atan2(m10, m11) * kRad2Deg;
  }
  return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

// Expands q v q^-1 into two cross products; valid for a unit quaternion only.
Vec3 Quat::operator*(Vec3 v) const {
  const Vec3 u{x, y, z};
  const Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

Quat Quat::normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float angle(Quat a, Quat b) {
  // The absolute value treats q and -q as one rotation, and min keeps rounding from pushing acos
  // out of its domain.
  const float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat nlerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  // Flipping b keeps its rotation but takes the shorter arc.
  if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float d = dot(a, b);
  if (d < 0.0f) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // Near d = 1 the sine below approaches zero, so close rotations use nlerp.
  if (d > 0.9995f) return nlerp(a, b, t);
  const float th = std::acos(d);
  const float s = std::sin(th);
  const float wa = std::sin((1.0f - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
  const float a = angle(from, to);
  if (a == 0.0f) return to;
  // At 90 degrees apart with a limit of 30, t is 1/3; the min stops the turn at the target.
  return slerp(from, to, std::min(1.0f, max_degrees / a));
}

bool named_color(const char* n, Color& out) {
  struct Entry { const char* name; Color c; };
  static const Entry table[] = {
      {"red", Color::red()},     {"green", Color::green()},     {"blue", Color::blue()},
      {"white", Color::white()}, {"black", Color::black()},     {"yellow", Color::yellow()},
      {"cyan", Color::cyan()},   {"magenta", Color::magenta()}, {"gray", Color::gray()},
      {"grey", Color::gray()},   {"clear", Color::clear()},
  };
  for (const Entry& e : table) {
    // The comparison is exact, so "Red" is not found; n must be a terminated string.
    if (std::strcmp(e.name, n) == 0) { out = e.c; return true; }
  }
  return false;
}

}  // namespace eng
