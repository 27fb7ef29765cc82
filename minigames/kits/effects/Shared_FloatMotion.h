// The drifting float of streamed objects and map decorations: the object rides an authored curve
// vertically around a base line that advances at horizontalSpeed.
// - On the first frame `offset` becomes a uniform draw in 0..1, replacing any earlier offset.
// - Every frame: a = motionCurve(speed x (now + offset)) x yRange, the world position moves by
//   (dt x horizontalSpeed, a - prevAddition) and its z becomes 0, then prevAddition = currAddition
//   = a. "now" is the game clock; the curve wraps by its own authored modes. A parent's scale does
//   not change the distances.
// - While the class-wide `freeze` is set (default false) no float motion moves at all.
#pragma once

#include "engine/core/curve.h"
#include "engine/scene/component.h"

class Shared_FloatMotion : public eng::Component {
  ENG_COMPONENT(Shared_FloatMotion, eng::Component)
 public:
  static inline bool freeze = false;
  float yRange = 1.0f;
  float horizontalSpeed = 1.0f;
  float speed = 1.0f;
  eng::AnimationCurve motionCurve;
  bool ignoreGlobalSpeedChange = false;
  float offset = 0.0f;
  float prevAddition = 0.0f;
  float currAddition = 0.0f;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;

  void Setup(const eng::AnimationCurve& curve, float vSpeed, float hSpeed, float vRange, bool randomizeCurveStartPoint);
  void SetCurve(const eng::AnimationCurve& curve) { motionCurve = curve; }
  void SetSpeed(float s) { speed = s; }
  void SetYRange(float r) { yRange = r; }
  static void reflect(eng::ClassBuilder<Shared_FloatMotion>& b) {
    b.method("SetSpeed", &Shared_FloatMotion::SetSpeed).method("SetYRange", &Shared_FloatMotion::SetYRange);
  }
};
