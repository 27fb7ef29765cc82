// Math in single precision, as game code computes.
//
// Conventions (our choices, each pinned by a test: details the games depend on without stating
// them):
// - Vectors compare equal when their squared difference is below 1e-10.
// - normalized() of a vector shorter than 1e-5 is the zero vector.
// - Quaternion Euler angles are in degrees, applied z, then x, then y; euler_angles()
//   returns each angle in [0, 360).
// - Rounding is half to even (std::nearbyint in the default rounding mode), never std::round.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
// The smallest normal float, far below the rounding step at 1.0; approximately() uses it as a
// floor near zero.
inline constexpr float kEpsilon = 1.17549435e-38f;

// ---- scalars ----
inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// The low bound is tested first, so lo wins if the bounds are crossed.
inline int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// A NaN fails both comparisons in clamp and passes through unchanged.
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
// t is limited to 0..1, so the result stays between the ends; use lerp_unclamped to extrapolate.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0. Otherwise lerp's t is recovered: v = 15 between
// 10 and 20 gives 0.5.
inline float inverse_lerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }
// Lands exactly on the target once it is within reach: 0 towards 10 by 3 gives 3, and 9 gives 10.
// A negative max_delta moves away from the target.
inline float move_towards(float cur, float target, float max_delta) {
  if (std::fabs(target - cur) <= max_delta) return target;
  return cur + (target > cur ? max_delta : -max_delta);
}
// Wraps with floor, so negative input wraps upwards: repeat(-1, 5) is -1 + 5 = 4, where fmod would
// give -1. The clamp absorbs rounding at the ends; len must be positive.
inline float repeat(float t, float len) { return clamp(t - std::floor(t / len) * len, 0.0f, len); }
// A triangle wave of period 2 * len: ping_pong(7, 5) wraps to 7 within 10, then gives 5 - |7 - 5|
// = 3.
inline float ping_pong(float t, float len) {
  t = repeat(t, len * 2.0f);
  return len - std::fabs(t - len);
}
// Hermite smoothing of a clamped t between a and b.
inline float smooth_step(float a, float b, float t) {
  t = clamp01(t);
  // The slope is zero at both ends; t = 0.25 becomes 0.0625 * 2.5 = 0.15625.
  t = t * t * (3.0f - 2.0f * t);
  return a + (b - a) * t;
}
// The tolerance grows with the larger value, about 0.001 at 1000. The kEpsilon floor is what makes
// 0 equal 0, since the comparison is strict.
inline bool approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}
// The shorter way round, in (-180, 180]: from 350 to 10 the wrapped difference is 20, and from 10
// to 350 it is 340, which becomes -20.
inline float delta_angle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
// velocity is both input and output: keep one variable per smoothed value and start it at 0 for a
// value at rest. The default max_speed sets no limit.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed = INFINITY);
// Rounds towards minus infinity, unlike a bare cast: -0.5 gives -1, not 0. The value must fit in
// an int.
inline int floor_to_int(float v) { return static_cast<int>(std::floor(v)); }
inline int ceil_to_int(float v) { return static_cast<int>(std::ceil(v)); }
inline float round_half_even(float v) { return std::nearbyint(v); }
// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
inline int round_to_int(float v) { return static_cast<int>(std::nearbyint(v)); }
// Zero counts as positive, so the result is never 0.
inline float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// ---- vectors ----
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator-() const { return {-x, -y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  float sqr_magnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqr_magnitude()); }
  // Callers can test the result for zero instead of checking the length first, as too short a
  // vector gives exact zeros rather than a division by almost nothing.
  Vec2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
  }
  // Equal means closer than about 1e-5. Such equality is not transitive, so it does not suit
  // hashing or sorting.
  bool operator==(Vec2 o) const { return (*this - o).sqr_magnitude() < 1e-10f; }
  bool operator!=(Vec2 o) const { return !(*this == o); }
};
inline Vec2 operator*(float s, Vec2 v) { return v * s; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
inline Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { t = clamp01(t); return a + (b - a) * t; }
inline Vec2 lerp_unclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
// Compares squares, so a vector already within the limit costs no square root and comes back
// untouched. max_len must not be negative, since squaring loses its sign.
inline Vec2 clamp_magnitude(Vec2 v, float max_len) {
  float sq = v.sqr_magnitude();
  if (sq > max_len * max_len) return v.normalized() * max_len;
  return v;
}
inline Vec2 move_towards(Vec2 cur, Vec2 target, float max_delta) {
  Vec2 d = target - cur;
  float m = d.magnitude();
  // The zero test guards the division when max_delta is negative; otherwise the first test already
  // covers it.
  if (m <= max_delta || m == 0.0f) return target;
  // From (0,0) towards (3,4) by 1 the distance is 5, so the step is (0.6, 0.8).
  return cur + d / m * max_delta;
}
// Signed angle in degrees from `from` to `to`, positive counter-clockwise.
float signed_angle(Vec2 from, Vec2 to);
// The same angle without its sign, from 0 to 180.
float angle(Vec2 from, Vec2 to);

// Converts from Vec2 implicitly but back only explicitly, because the way back drops z.
struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: 2D to 3D with z = 0
  Vec2 xy() const { return {x, y}; }
  explicit operator Vec2() const { return {x, y}; }
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  float sqr_magnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqr_magnitude()); }
  // Quat::angle_axis and Quat::look_rotation rely on the exact zero returned for a short vector to
  // detect an unusable axis or direction.
  Vec3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
  }
  bool operator==(Vec3 o) const { return (*this - o).sqr_magnitude() < 1e-10f; }
  bool operator!=(Vec3 o) const { return !(*this == o); }
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters, as swapping the arguments negates the result. Here right x up = forward and up x
// forward = right, which look_rotation depends on.
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
inline Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { t = clamp01(t); return a + (b - a) * t; }
inline Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 clamp_magnitude(Vec3 v, float max_len) {
  float sq = v.sqr_magnitude();
  if (sq > max_len * max_len) return v.normalized() * max_len;
  return v;
}
inline Vec3 move_towards(Vec3 cur, Vec3 target, float max_delta) {
  Vec3 d = target - cur;
  float m = d.magnitude();
  // As in the Vec2 overload, arrival returns the target itself, so a caller may wait for the
  // position to reach it.
  if (m <= max_delta || m == 0.0f) return target;
  return cur + d / m * max_delta;
}
// Interpolates direction and length of two position vectors.
Vec3 slerp(Vec3 a, Vec3 b, float t);

// Four plain components: w takes part in the length, the dot product and the comparison like the
// others.
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  float sqr_magnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqr_magnitude()); }
  bool operator==(Vec4 o) const { return (*this - o).sqr_magnitude() < 1e-10f; }
};
inline float dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// ---- rotation ----
struct Quat {
  // The default is the identity rotation, not all zeros. The members are public and nothing
  // enforces unit length.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  // Degrees, applied z, then x, then y.
  static Quat euler(float ex, float ey, float ez);
  static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
  // The axis may have any length that normalized() accepts; a shorter one gives the identity.
  static Quat angle_axis(float degrees, Vec3 axis);
  // Forward is +z, up is +y.
  static Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());
  // The shortest turn that takes one direction to the other; the lengths of both are ignored.
  static Quat from_to(Vec3 from, Vec3 to);
  Vec3 euler_angles() const;  // each in [0, 360)
  // a * b turns by b first, then by a, so the order matters. The product is not normalized, and a
  // long chain of products drifts from unit length unless normalized() is applied.
  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const;  // rotate
  // This is the conjugate, which equals the inverse only at unit length.
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  // Meant for unit quaternions. The dot keeps its sign, so q and -q compare as different although
  // angle() between them is 0.
  bool operator==(Quat o) const {
    float d = x * o.x + y * o.y + z * o.z + w * o.w;
    return d > 1.0f - 1e-6f;
  }
};
float dot(Quat a, Quat b);
float angle(Quat a, Quat b);  // degrees
Quat nlerp(Quat a, Quat b, float t);  // normalised lerp, t clamped
Quat slerp(Quat a, Quat b, float t);  // t clamped
// Turns by at most max_degrees and stops at the target; a limit of zero or less leaves the
// rotation at from.
Quat rotate_towards(Quat from, Quat to, float max_degrees);

// ---- colour ----
struct Color {
  // The default is opaque white, which leaves another colour unchanged when multiplied with it.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha too, so halving an opaque colour also makes it half transparent; with_alpha
  // restores the alpha. No operator clamps, so channels may leave 0..1.
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Each channel is compared alone; one step of an 8-bit channel, about 0.0039, is well outside
  // the tolerance.
  bool operator==(Color o) const {
    return std::fabs(r - o.r) < 1e-5f && std::fabs(g - o.g) < 1e-5f && std::fabs(b - o.b) < 1e-5f &&
           std::fabs(a - o.a) < 1e-5f;
  }
  Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Not the pure (1, 1, 0); named_color("yellow") returns this same value.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};
// Alpha is blended like the other channels, and t is limited to 0..1.
inline Color lerp(Color a, Color b, float t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Named colours looked up in lower case: red, green, blue, white, black, yellow, cyan, magenta,
// gray, grey, clear. Returns false for an unknown name (out is left as is).
bool named_color(const char* lower_name, Color& out);

}  // namespace eng
