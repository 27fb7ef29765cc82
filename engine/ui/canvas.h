// UI canvases, the canvas scaler and rectangle layout.
//
// Canvas modes:
// - Overlay: the root's world space is screen pixels (origin bottom-left); drawn after every
//   camera, overlay canvases in ascending sorting order.
// - Camera: the root sits at `plane_distance` in front of its camera, facing it, one canvas unit
//   being (2 * size / screen height) * scale world units; sorted among that camera's renderers
//   as one unit. Without a live camera it renders (and takes pointers) as Overlay until a camera
//   is set (our choice).
// - World: the root's rectangle comes from its own rect data under its transform.
// A nested canvas inherits its parent canvas's sorting unless override_sorting is set; then it is
// a unit of its own at its own layer and order.
//
// Scaler (ScaleWithScreenSize): scale = 2^lerp(log2(w / rw), log2(h / rh), match) (our choice:
// the common engine's formula); ConstantPixelSize: scale_factor. The root rectangle is the screen
// size / scale canvas units, centred on the root's pivot.
//
// Rect layout: in the parent's rectangle, the anchor box spans
// anchor_min..anchor_max; the size is the anchor box's size + size_delta; the pivot sits at the
// anchor box's point at `pivot` plus anchored_position, which is the element's local position.
// A write to an element's transform position (world or local) is adopted into its anchored position
// at the next layout (our choice), so positions set from world points stay "as they are".
// Layout groups override the positions of their active children (see layout.h).
// An object with rect data but no canvas at or above it is not placed (its size is its size_delta).
// Layout runs at the start of the pointer phase and before drawing. A write to one element (its
// rect data through the mutable accessor or RectTransform, or its transform) lays out only what it
// reaches: the element and, where its rectangle changed, what is below it; for a child of a layout
// group, the group and its children (and the group's own group while the group fits its children).
// So one moving element costs the same whatever else the canvas holds. A change that can move
// rectangles anywhere (activity, parents, components, objects, the screen size) lays out every
// canvas once; a read before that lays out what changed on the element's chain. The scale factor,
// and the scalers' and layout groups' settings, are read once a frame (our choice: a change of
// those fields shows from the next frame's layout on).
#pragma once

#include <optional>

#include "engine/core/enum.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {

ENG_ENUM(CanvasMode, Overlay, Camera, World)
ENG_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)

class Canvas : public Component {
  ENG_COMPONENT(Canvas, Component)
 public:
  void describe(FieldBinder& b) override;

  CanvasMode render_mode = CanvasMode::Overlay;
  Handle<Camera> camera;
  float plane_distance = 100.0f;
  int sorting_layer = 0;
  int sorting_order = 0;
  bool override_sorting = false;

  void set_sorting_layer_name(const std::string& name);
  void set_rendering_camera(Camera* c) { camera = handle_of(c); }
  // The camera of a camera canvas, null when none or destroyed.
  Camera* world_camera() const;
  // The mode this canvas acts in (of its root canvas; Camera without a camera acts as Overlay).
  CanvasMode effective_mode() const;
  bool is_root() const;
  Canvas* root_canvas();
  const Canvas* root_canvas() const;
  // A unit in the draw order: a root canvas, or a nested one overriding sorting.
  bool is_sort_unit() const { return is_root() || override_sorting; }
  // Scale of the root's scaler (1 without one), computed once a frame.
  float scale_factor() const;
  // World units per canvas unit at the root (1 for Overlay: pixels).
  float world_units_per_canvas_unit() const;
  // Screen pixels of a world point on this canvas, and the camera it is seen through (Overlay: none).
  Vec2 world_to_screen(Vec3 w) const;
  Camera* view_camera() const;
  // Places the root for its mode and the current screen (done by layout).
  void apply_root();

 private:
  mutable float scale_ = 1.0f;
  mutable int64_t scale_frame_ = -1;
  mutable int scale_w_ = 0, scale_h_ = 0;
};

class CanvasScaler : public Component {
  ENG_COMPONENT(CanvasScaler, Component)
 public:
  CanvasScaler();
  void describe(FieldBinder& b) override;
  ScaleMode mode = ScaleMode::ScaleWithScreenSize;
  Vec2 reference_resolution{1920, 1080};
  float match = 0.0f;
  float scale_factor = 1.0f;
  float compute(int screen_w, int screen_h) const;
};

// A rectangle in an element's local space (canvas units).
struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + w, y + h}; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Lays out the element (and its ancestors) and returns its rectangle in its local space.
// Objects without rect data have an empty rectangle.
UiRect layout_rect(Object& o);
// The canvas the element draws on (nearest canvas at or above it), or null.
Canvas* canvas_of(const Object& o);
// Corners of the element's rectangle in world space, bottom-left first, anticlockwise.
void world_corners(Object& o, Vec3 out[4]);
// Screen pixels of the element's corners; false when it is not on a canvas.
bool screen_corners(Object& o, Vec2 out[4]);
// The element's rectangle centre on screen.
std::optional<Vec2> screen_center(Object& o);
// Lays out every canvas (start of the pointer phase and before drawing).
void layout_all();
// How many element steps layout has taken since the start, for benchmarks and tests of what a
// change reaches.
uint64_t layout_steps();

// Rect-transform access on an object with rect data (created on first write when missing).
class RectTransform {
 public:
  explicit RectTransform(Object& o) : o_(o) {}
  Object& object() { return o_; }
  RectData& data();
  Vec2 anchored_position();
  void set_anchored_position(Vec2 p);
  Vec2 size_delta() { return data().size_delta; }
  void set_size_delta(Vec2 s) { data().size_delta = s; }
  void set_anchors(Vec2 mn, Vec2 mx) { data().anchor_min = mn; data().anchor_max = mx; }
  void set_pivot(Vec2 p) { data().pivot = p; }
  UiRect rect() { return layout_rect(o_); }
  Vec3 position() { layout_rect(o_); return o_.transform().position(); }
  void set_position(Vec3 w);
  Vec3 local_position() { layout_rect(o_); return o_.transform().local_position(); }
  void set_local_position(Vec3 p) { o_.transform().set_local_position(p); }

 private:
  Object& o_;
};

}  // namespace eng
