/*
 * Evaluates and edits a chain of cubic curves in which neighbours share an end point. Queries turn
 * a global t into a curve and a local t through Segment, then apply the Bezier formulas and the
 * object's transform. SetControlPoint and SetControlPointMode end in EnforceMode, so the two
 * handles around a junction keep to its mode; writing to points directly skips that step. In a
 * loop these edits also carry the first point and mode over to the last, and back.
 */
#include "framework/splines/BezierSpline.h"

#include "engine/core/log.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"

using eng::Vec3;

Vec3 Bezier::GetPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  t = eng::clamp01(t);
  const float u = 1.0f - t;
  // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
  return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vec3 Bezier::GetFirstDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  t = eng::clamp01(t);
  const float u = 1.0f - t;
  return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
}

void BezierSpline::describe(eng::FieldBinder& b) {
  b.field("points", points);
  b.field("modes", modes);
  b.field("loop", loop);
}

int BezierSpline::Segment(float& t) const {
  // The end needs its own case: with 7 points, t = 1 would otherwise give index 6 and read past
  // the array, while this gives curve start 3 and local t 1. For t = 0.75 the code below gets 1.5,
  // so start 3 and local t 0.5.
  if (t >= 1.0f) {
    t = 1.0f;
    return static_cast<int>(points.size()) - 4;
  }
  t = eng::clamp01(t) * static_cast<float>(CurveCount());
  int i = static_cast<int>(t);
  t -= static_cast<float>(i);
  return i * 3;
}

Vec3 BezierSpline::GetPoint(float t) const {
  if (points.size() < 4) {
    eng::log().write_once("BezierSpline:short:" + path(), eng::LogLevel::warning, "BezierSpline needs at least 4 points", path());
    return transform().position();
  }
  const int i = Segment(t);
  const size_t k = static_cast<size_t>(i);
  return transform().transform_point(Bezier::GetPoint(points[k], points[k + 1], points[k + 2], points[k + 3], t));
}

Vec3 BezierSpline::GetVelocity(float t) const {
  if (points.size() < 4) return {};
  const int i = Segment(t);
  const size_t k = static_cast<size_t>(i);
  // Subtracting the position removes the translation that transform_point adds, leaving the
  // derivative rotated and scaled.
  return transform().transform_point(Bezier::GetFirstDerivative(points[k], points[k + 1], points[k + 2], points[k + 3], t)) -
         transform().position();
}

void BezierSpline::SetLoop(bool value) {
  loop = value;
  if (value && !modes.empty() && !points.empty()) {
    modes.back() = modes.front();
    // Setting point 0 to its own value moves no handle, but copies it onto the last point and
    // enforces the shared mode.
    SetControlPoint(0, points[0]);
  }
}

BezierControlPointMode BezierSpline::GetControlPointMode(int index) const {
  // A junction and its two handles share one mode: indices 2, 3 and 4 all give 1.
  const size_t m = static_cast<size_t>((index + 1) / 3);
  return m < modes.size() ? modes[m] : BezierControlPointMode::Free;
}

void BezierSpline::SetControlPointMode(int index, BezierControlPointMode mode) {
  const int m = (index + 1) / 3;
  if (m < 0 || m >= static_cast<int>(modes.size())) return;
  modes[static_cast<size_t>(m)] = mode;
  if (loop) {
    if (m == 0) modes.back() = mode;
    else if (m == static_cast<int>(modes.size()) - 1) modes.front() = mode;
  }
  EnforceMode(index);
}

void BezierSpline::SetControlPoint(int index, Vec3 point) {
  const int n = static_cast<int>(points.size());
  if (index < 0 || index >= n) return;
  auto at = [&](int i) -> Vec3& { return points[static_cast<size_t>(i)]; };
  // Every third point lies on the curve; its handles move by the same delta, so the shape around
  // it is kept.
  if (index % 3 == 0) {
    const Vec3 delta = point - at(index);
    if (loop) {
      if (index == 0) {
        if (n > 1) at(1) += delta;
        if (n > 2) at(n - 2) += delta;
        at(n - 1) = point;
      } else if (index == n - 1) {
        at(0) = point;
        if (n > 1) at(1) += delta;
        if (index - 1 >= 0) at(index - 1) += delta;
      } else {
        at(index - 1) += delta;
        at(index + 1) += delta;
      }
    } else {
      if (index > 0) at(index - 1) += delta;
      if (index + 1 < n) at(index + 1) += delta;
    }
  }
  at(index) = point;
  EnforceMode(index);
}

void BezierSpline::EnforceMode(int index) {
  const int m = (index + 1) / 3;
  const int nm = static_cast<int>(modes.size());
  if (m < 0 || m >= nm) return;
  const BezierControlPointMode mode = modes[static_cast<size_t>(m)];
  // The ends of an open chain have a single handle, so there is no opposite one to adjust.
  if (mode == BezierControlPointMode::Free || (!loop && (m == 0 || m == nm - 1))) return;
  const int n = static_cast<int>(points.size());
  const int j = m * 3;
  int fixed, enforced;
  // The edited handle stays and the opposite one is moved; for the junction itself the handle
  // before it stays. Past either end the index wraps to n - 2 or 1, skipping the duplicated end
  // point.
  if (index <= j) {
    fixed = j - 1;
    if (fixed < 0) fixed = n - 2;
    enforced = j + 1;
    if (enforced >= n) enforced = 1;
  } else {
    fixed = j + 1;
    if (fixed >= n) fixed = 1;
    enforced = j - 1;
    if (enforced < 0) enforced = n - 2;
  }
  auto at = [&](int i) -> Vec3& { return points[static_cast<size_t>(i)]; };
  const Vec3 middle = at(j);
  Vec3 tangent = middle - at(fixed);
  // Mirrored copies the fixed handle's distance, while Aligned keeps the enforced handle's own.
  // With the middle at x = 3 and the fixed handle at x = 2, Mirrored gives x = 4; Aligned with a
  // distance of 2 gives x = 5.
  if (mode == BezierControlPointMode::Aligned) tangent = tangent.normalized() * eng::distance(middle, at(enforced));
  at(enforced) = middle + tangent;
}

void BezierSpline::AddCurve() {
  if (points.empty()) Reset();
  const Vec3 p = points.back();
  points.push_back(p + Vec3{1, 0, 0});
  points.push_back(p + Vec3{2, 0, 0});
  points.push_back(p + Vec3{3, 0, 0});
  modes.push_back(modes.empty() ? BezierControlPointMode::Free : modes.back());
  // The old end point has just become an inner junction, so its new outgoing handle must follow
  // its mode.
  EnforceMode(static_cast<int>(points.size()) - 4);
  if (loop) {
    points.back() = points.front();
    modes.back() = modes.front();
    EnforceMode(0);
  }
}

void BezierSpline::Reset() {
  points = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  modes = {BezierControlPointMode::Free, BezierControlPointMode::Free};
}
