// Line renderer: a polyline with widths and colours interpolated from start to end.
// Points are in world space (use_world_space, the default) or in the object's local space.
// simplify(tolerance) drops points by Ramer-Douglas-Peucker: a point stays when it lies farther
// than `tolerance` from the chord of its span; the first and last points always stay.
#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace eng {

class LineRenderer : public Renderer {
  ENG_COMPONENT(LineRenderer, Renderer)
 public:
  void describe(FieldBinder& b) override;

  bool use_world_space = true;
  float start_width = 0.1f;
  float end_width = 0.1f;
  Color start_color = Color::white();
  Color end_color = Color::white();

  int position_count() const { return static_cast<int>(points_.size()); }
  // Grows with copies of the last point (or the origin), or cuts.
  void set_position_count(int n);
  Vec3 get_position(int i) const;
  void set_position(int i, Vec3 p);
  void set_positions(const std::vector<Vec3>& p) { points_ = p; }
  const std::vector<Vec3>& positions() const { return points_; }
  void append(Vec3 p) { points_.push_back(p); }
  void simplify(float tolerance);
  // A point in world space.
  Vec3 world_point(int i) const;
  Bounds bounds() const override;

 private:
  std::vector<Vec3> points_;
};

// Ramer-Douglas-Peucker on a polyline (x and y; z kept from the kept points).
std::vector<Vec3> simplify_polyline(const std::vector<Vec3>& pts, float tolerance);

}  // namespace eng
