// The base of everything drawn in the world: a sorting layer and an order in layer, world bounds.
// Sprites, lines, particles, vector and skeletal players derive from it; taps on overlapping
// colliders and the draw order read it.
// Materials: material() gives the renderer's own copy of its material, made on first access;
// shared_material() the one shared with others (the assigned resource, else the default sprite
// material). The draw uses the own copy when there is one.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {

struct Bounds {
  Vec3 min{}, max{};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  bool contains(Vec3 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class Material;
class Sprite;

class Renderer : public Component {
  ENG_COMPONENT(Renderer, Component)
 public:
  void describe(FieldBinder& b) override;

  // Index into the project's sorting layers ("Default" is 0).
  int sorting_layer() const { return sorting_layer_; }
  void set_sorting_layer(int i) { sorting_layer_ = i; }
  const std::string& sorting_layer_name() const;
  void set_sorting_layer_name(const std::string& name);
  int sorting_order() const { return sorting_order_; }
  void set_sorting_order(int o) { sorting_order_ = o; }
  // Axis-aligned world bounds of what it draws (a point at the position by default).
  virtual Bounds bounds() const;

  std::shared_ptr<Material> material();
  std::shared_ptr<Material> shared_material() const;
  void set_shared_material(std::shared_ptr<Material> m);
  // What the draw uses: the own copy, else the shared one.
  const Material& effective_material() const;

  // For renderers of other modules (vector and skeletal players) the window has no art path for:
  // the sprite to draw now (under the transform, like a sprite renderer), and a label drawn over it
  // (sequence or animation name and frame). Defaults: none, and the object's name.
  virtual std::shared_ptr<Sprite> current_sprite() const { return nullptr; }
  virtual std::string placeholder_label() const { return {}; }

 private:
  std::shared_ptr<Material> shared_;
  std::shared_ptr<Material> own_;
  int sorting_layer_ = 0;
  int sorting_order_ = 0;
};

}  // namespace eng
