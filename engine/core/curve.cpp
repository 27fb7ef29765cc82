/*
 * Evaluates a curve by wrapping a time outside the keys back into their range, finding the two
 * keys around it and blending them with a cubic. The binary searches need keys sorted by time:
 * add_key() keeps that order, while the constructor takes its keys as given.
 */
#include "engine/core/curve.h"

#include <algorithm>
#include <cmath>

namespace eng {

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  const float slope = (t1 != t0) ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float v) {
  return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

void AnimationCurve::add_key(CurveKey k) {
  // A key with an equal time goes after those already there.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                             [](float t, const CurveKey& x) { return t < x.time; });
  keys_.insert(it, k);
}

static float wrap_time(float t, float start, float end, WrapMode m) {
  const float len = end - start;
  if (len <= 0.0f) return start;
  switch (m) {
    case WrapMode::Clamp: return std::clamp(t, start, end);
    case WrapMode::Loop: {
      float x = std::fmod(t - start, len);
      // fmod keeps the sign of its input: over 0 to 2, t = -0.5 gives -0.5, and adding 2 makes it
      // 1.5.
      if (x < 0) x += len;
      return start + x;
    }
    case WrapMode::PingPong: {
      float x = std::fmod(t - start, 2.0f * len);
      if (x < 0) x += 2.0f * len;
      // The second half runs backwards: over 0 to 2, t = 3 gives 4 - 3 = 1.
      return start + (x <= len ? x : 2.0f * len - x);
    }
  }
  return t;
}

float AnimationCurve::evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1) return keys_[0].value;
  const float start = keys_.front().time, end = keys_.back().time;
  if (t < start) t = wrap_time(t, start, end, pre_);
  else if (t > end) t = wrap_time(t, start, end, post_);
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
  if (it == keys_.begin()) return keys_.front().value;
  // A time equal to the last key's lands here, because no key is later.
  if (it == keys_.end()) return keys_.back().value;
  const CurveKey& a = *(it - 1);
  const CurveKey& b = *it;
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  // An infinite tangent holds the earlier value until the next key and keeps infinity out of the
  // polynomial.
  if (std::isinf(a.out_tangent) || std::isinf(b.in_tangent)) return a.value;  // stepped
  const float s = (t - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the 0 to 1 range of s.
  return h00 * a.value + h10 * dt * a.out_tangent + h01 * b.value + h11 * dt * b.in_tangent;
}

}  // namespace eng
