// Steer the live particles of the particle system on their object: along the control points of a
// spline (SplineParticleWalker), or through a chain of six targets (follower).
#pragma once

#include "engine/core/math.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "framework/splines/SplineWalker.h"

class SplineParticleWalker : public eng::Component {
  ENG_COMPONENT(SplineParticleWalker, eng::Component)
 public:
  eng::Handle<BezierSpline> spline;
  float duration = 0.0f;
  float progress = 0.0f;
  bool LookForward = false;
  SplineWalkerMode mode = SplineWalkerMode::Once;
  bool goingForward = true;

  void describe(eng::FieldBinder& b) override;
  void update() override;
};

class follower : public eng::Component {
  ENG_COMPONENT(follower, eng::Component)
 public:
  eng::Handle<eng::Transform> target1, target2, target3, target4, target5, target6;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  // The quadratic curve from P0 to P2 whose middle control point is their midpoint.
  static eng::Vec3 Bezier(eng::Vec3 P0, eng::Vec3 P2, float t);
  // The velocity of a particle of start lifetime L and remaining lifetime r along segments s[0..5].
  static eng::Vec3 VelocityAt(const eng::Vec3 s[6], float L, float r);
};
