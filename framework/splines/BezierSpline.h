// A chain of cubic Bezier curves authored in scene data: 3n + 1 points for n curves, curve k using
// points 3k .. 3k + 3; one control-point mode per junction.
#pragma once

#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

ENG_ENUM(BezierControlPointMode, Free, Aligned, Mirrored)

class Bezier {
 public:
  static eng::Vec3 GetPoint(eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3, float t);
  static eng::Vec3 GetFirstDerivative(eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3, float t);
};

class BezierSpline : public eng::Component {
  ENG_COMPONENT(BezierSpline, eng::Component)
 public:
  std::vector<eng::Vec3> points;
  std::vector<BezierControlPointMode> modes;
  bool loop = false;

  void describe(eng::FieldBinder& b) override;

  int CurveCount() const { return points.empty() ? 0 : (static_cast<int>(points.size()) - 1) / 3; }
  int ControlPointCount() const { return static_cast<int>(points.size()); }
  bool Loop() const { return loop; }
  void SetLoop(bool value);

  // World point at t in 0..1 along the whole chain.
  eng::Vec3 GetPoint(float t) const;
  // World-space derivative (the derivative's point in world space minus the object's position).
  eng::Vec3 GetVelocity(float t) const;
  eng::Vec3 GetDirection(float t) const { return GetVelocity(t).normalized(); }

  eng::Vec3 GetControlPoint(int index) const { return points[static_cast<size_t>(index)]; }
  void SetControlPoint(int index, eng::Vec3 point);
  BezierControlPointMode GetControlPointMode(int index) const;
  void SetControlPointMode(int index, BezierControlPointMode mode);
  void AddCurve();
  void Reset();

 private:
  void EnforceMode(int index);
  // The curve index (first point) and local t for a global t.
  int Segment(float& t) const;
};
