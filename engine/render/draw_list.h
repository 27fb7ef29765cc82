// The draw order of a camera, shared by the window and the headless query.
//
// Units: every active, enabled world renderer whose object's layer is in the camera's culling
// mask, plus the units other modules hand over for the camera (the UI module: the camera's
// camera-space canvases and every world-space canvas, each canvas as one unit, a nested canvas
// that overrides sorting a unit of its own), under the same mask.
// Order: sorting layer, then order in layer, then distance from the camera (farther first), then
// hierarchy order (our choice, stable). A sorting group makes its subtree one unit at the group's
// layer and order; members sort by the same rule inside it; groups nest.
// The headless query never loads images. With a probe point, `visible` says whether a renderer with
// a mask interaction shows at that world point (a mask's area is its sprite rectangle).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace eng {

class Component;
class Object;

struct SortLevel {
  int layer = 0;
  int order = 0;
  float distance = 0;  // from the camera plane along its view
  int hierarchy = 0;
};

struct SortKey {
  std::vector<SortLevel> levels;  // outermost sorting group first, the unit itself last
  bool operator<(const SortKey& o) const;
};

struct DrawEntry {
  Renderer* renderer = nullptr;  // a world renderer, or
  Component* unit = nullptr;     // a unit another module draws (a canvas)
  SortKey key;
  bool visible = true;
};

// A unit drawn as a whole among a camera's renderers; its module draws it when its turn comes.
struct DrawUnit {
  Component* source = nullptr;
  int layer = 0, order = 0;
  float distance = 0;  // from the camera plane along its view
};
// Adds the units of one module for a camera; a later source of the same name replaces it.
using DrawUnitSource = std::function<void(const Camera&, std::vector<DrawUnit>&)>;
void set_draw_unit_source(const std::string& name, DrawUnitSource source);
void clear_draw_unit_source(const std::string& name);

std::vector<DrawEntry> build_draw_list(const Camera& cam, std::optional<Vec3> probe_point = std::nullopt);

// Whether a renderer with a mask interaction shows at a world point (true without one).
bool visible_at(const Renderer& r, Vec3 world_point);

}  // namespace eng
