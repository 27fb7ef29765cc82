// Orthographic cameras and their conversions.
//
// A camera looks along +z. Screen pixels have the origin bottom-left, y up; a screen or viewport
// point carries the distance from the camera plane in z. The aspect is the screen's width / height
// unless overridden (reset_aspect() restores it).
// Camera::main() is the first active, enabled camera whose object is tagged "MainCamera".
// Cameras draw in ascending depth (ties: hierarchy order). A camera draws the renderers whose
// object's layer is in its culling mask (default all) and clears to its background first unless
// clear is DepthOnly. post_process (a Blur material) and the ImageEffect components of its object
// rework its image where it is painted (window and screenshots; image_effect.h).
// screen_point_to_ray: origin on the camera plane (the camera's z), direction +z.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {

class Material;
ENG_ENUM(CameraClear, SolidColor, DepthOnly)

struct Ray {
  Vec3 origin{};
  Vec3 direction{0, 0, 1};
  Vec3 point_at(float d) const { return origin + direction * d; }
};

class Camera : public Component {
  ENG_COMPONENT(Camera, Component)
 public:
  void describe(FieldBinder& b) override;

  static Camera* main();
  // Active, enabled cameras in drawing order (depth, then hierarchy order).
  static std::vector<Camera*> all_in_draw_order();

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
  Ray screen_point_to_ray(Vec3 px) const;
  // Distance along the view direction from the camera plane (farther is larger).
  float distance_to(Vec3 world) const;

  uint32_t culling_mask = 0xffffffffu;
  CameraClear clear = CameraClear::SolidColor;
  std::shared_ptr<Material> post_process;

  // Half extents of the view in world units.
  Vec2 half_extents() const { return {ortho_size_ * aspect(), ortho_size_}; }

 private:
  float ortho_size_ = 5.0f;
  float aspect_override_ = -1.0f;
  float depth_ = 0.0f;
  Color background_{0.19f, 0.30f, 0.47f, 1.0f};
};

}  // namespace eng
