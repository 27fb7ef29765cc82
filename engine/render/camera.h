// Orthographic cameras and their conversions.
//
// A camera looks along +z. Screen pixels have the origin bottom-left, y up; a screen or viewport
// point carries the distance from the camera plane in z. The aspect is the screen's width / height
// unless overridden (reset_aspect() restores it).
// Camera::main() is the first active, enabled camera whose object is tagged "MainCamera".
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {

class Camera : public Component {
  ENG_COMPONENT(Camera, Component)
 public:
  void describe(FieldBinder& b) override;

  static Camera* main();

  float orthographic_size() const { return ortho_size_; }
  void set_orthographic_size(float s) { ortho_size_ = s; }
  float aspect() const;
  void set_aspect(float a) { aspect_override_ = a; }
  void reset_aspect() { aspect_override_ = -1.0f; }
  int pixel_width() const;
  int pixel_height() const;
  float depth() const { return depth_; }
  void set_depth(float d) { depth_ = d; }
  Color background() const { return background_; }
  void set_background(Color c) { background_ = c; }

  Vec3 screen_to_world(Vec3 px) const;
  Vec3 world_to_screen(Vec3 w) const;
  Vec3 viewport_to_world(Vec3 v) const;
  Vec3 world_to_viewport(Vec3 w) const;
  Vec3 screen_to_viewport(Vec3 px) const;
  Vec3 viewport_to_screen(Vec3 v) const;
  // Half extents of the view in world units.
  Vec2 half_extents() const { return {ortho_size_ * aspect(), ortho_size_}; }

 private:
  float ortho_size_ = 5.0f;
  float aspect_override_ = -1.0f;
  float depth_ = 0.0f;
  Color background_{0.19f, 0.30f, 0.47f, 1.0f};
};

}  // namespace eng
