// Authored float curves: keys (time, value, in-tangent, out-tangent) evaluated with cubic Hermite
// between keys, with pre- and post-wrap modes clamp, loop and ping-pong (default clamp).
// An empty curve gives 0, a single key its value.
#pragma once

#include <vector>

namespace eng {

enum class WrapMode { Clamp, Loop, PingPong };

struct CurveKey {
  float time = 0, value = 0, in_tangent = 0, out_tangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<CurveKey> keys, WrapMode pre = WrapMode::Clamp, WrapMode post = WrapMode::Clamp)
      : keys_(std::move(keys)), pre_(pre), post_(post) {}
  static AnimationCurve linear(float t0, float v0, float t1, float v1);
  static AnimationCurve constant(float t0, float t1, float v);
  float evaluate(float t) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  std::vector<CurveKey>& keys() { return keys_; }
  WrapMode pre_wrap() const { return pre_; }
  WrapMode post_wrap() const { return post_; }
  void set_pre_wrap(WrapMode m) { pre_ = m; }
  void set_post_wrap(WrapMode m) { post_ = m; }
  int length() const { return static_cast<int>(keys_.size()); }
  void add_key(CurveKey k);

 private:
  std::vector<CurveKey> keys_;
  WrapMode pre_ = WrapMode::Clamp;
  WrapMode post_ = WrapMode::Clamp;
};

}  // namespace eng
