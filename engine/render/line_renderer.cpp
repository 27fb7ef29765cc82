/*
 * Keeps the points of a polyline, measures their world-space box and thins them out. get_position
 * and set_position answer a bad index with a logged warning, while world_point, which bounds
 * builds on, relies on its caller for a valid one. Simplifying works on the stored points, so its
 * tolerance is in their own space, local or world.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/field_binder.h"

namespace eng {

void LineRenderer::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("use_world_space", use_world_space);
  b.field("start_width", start_width);
  b.field("end_width", end_width);
  b.field("start_color", start_color);
  b.field("end_color", end_color);
  b.field("positions", points_);
}

void LineRenderer::set_position_count(int n) {
  if (n < 0) n = 0;
  const Vec3 fill = points_.empty() ? Vec3{} : points_.back();
  points_.resize(static_cast<size_t>(n), fill);
}

Vec3 LineRenderer::get_position(int i) const {
  if (i < 0 || i >= position_count()) {
    log_warning_once("line:get:" + path(), "Line point index out of range", path());
    return {};
  }
  return points_[static_cast<size_t>(i)];
}

void LineRenderer::set_position(int i, Vec3 p) {
  if (i < 0 || i >= position_count()) {
    log_warning_once("line:set:" + path(), "Line point index out of range", path());
    return;
  }
  points_[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::world_point(int i) const {
  const Vec3 p = points_[static_cast<size_t>(i)];
  return use_world_space ? p : transform().transform_point(p);
}

Bounds LineRenderer::bounds() const {
  if (points_.empty()) return Renderer::bounds();
  // Both corners start at point 0, so the empty case has to return first. Half the larger width
  // pads x and y: points (0,0,0) and (4,0,0) with widths 0.1 and 0.2 span (-0.1,-0.1,0) to
  // (4.1,0.1,0).
  Bounds b{world_point(0), world_point(0)};
  const float hw = std::max(start_width, end_width) * 0.5f;
  for (int i = 1; i < position_count(); ++i) {
    const Vec3 w = world_point(i);
    b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
    b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
  }
  b.min = b.min - Vec3{hw, hw, 0};
  b.max = b.max + Vec3{hw, hw, 0};
  return b;
}

static float distance_to_segment(Vec3 p, Vec3 a, Vec3 b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  // A zero-length segment takes t = 0, the distance to a, instead of dividing by zero. Clamping
  // measures a point past an end to that end: (7,4) against (0,0)-(4,0) has t = 1.75, cut to 1,
  // distance 5.
  float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

std::vector<Vec3> simplify_polyline(const std::vector<Vec3>& pts, float tolerance) {
  if (pts.size() < 3) return pts;
  std::vector<char> keep(pts.size(), 0);
  keep.front() = keep.back() = 1;
  // Explicit stack: long free-hand lines must not recurse deeply.
  std::vector<std::pair<size_t, size_t>> spans{{0, pts.size() - 1}};
  while (!spans.empty()) {
    auto [a, b] = spans.back();
    spans.pop_back();
    float worst = -1.0f;
    size_t at = a;
    for (size_t i = a + 1; i < b; ++i) {
      const float d = distance_to_segment(pts[i], pts[a], pts[b]);
      if (d > worst) {
        worst = d;
        at = i;
      }
    }
    // at is still a when the span has no inner point. A point exactly at the tolerance is dropped.
    // The order of the two new spans does not matter, since keep is read by index at the end.
    if (at != a && worst > tolerance) {
      keep[at] = 1;
      spans.push_back({a, at});
      spans.push_back({at, b});
    }
  }
  std::vector<Vec3> out;
  for (size_t i = 0; i < pts.size(); ++i)
    if (keep[i]) out.push_back(pts[i]);
  return out;
}

void LineRenderer::simplify(float tolerance) { points_ = simplify_polyline(points_, tolerance); }

}  // namespace eng
