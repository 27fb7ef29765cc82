/*
 * Gives drawn components their sorting keys and material. The layer is held as an index but
 * described by name, so reading goes through a project lookup. A private material clone takes
 * precedence over the shared one until a shared one is set again.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/data/project.h"
#include "engine/render/material.h"
#include "engine/scene/field_binder.h"

namespace eng {

void Renderer::describe(FieldBinder& b) {
  std::string layer = sorting_layer_name();
  b.field("sorting_layer", layer);
  // An unknown name leaves the previous index in place.
  if (b.reading()) set_sorting_layer_name(layer);
  b.field("sorting_order", sorting_order_);
  b.field("material", shared_);
}

std::shared_ptr<Material> Renderer::material() {
  if (!own_) own_ = shared_material()->clone();
  return own_;
}

std::shared_ptr<Material> Renderer::shared_material() const { return shared_ ? shared_ : Material::default_sprite(); }

void Renderer::set_shared_material(std::shared_ptr<Material> m) {
  shared_ = std::move(m);
  // Dropped so that the draw uses the new material, not a clone of the old one.
  own_.reset();
}

const Material& Renderer::effective_material() const { return own_ ? *own_ : *shared_material(); }

const std::string& Renderer::sorting_layer_name() const {
  // Static because a reference is returned; it stands in for an index outside the list.
  static const std::string def = "Default";
  const auto& l = project_settings().sorting_layers;
  return (sorting_layer_ >= 0 && sorting_layer_ < static_cast<int>(l.size())) ? l[static_cast<size_t>(sorting_layer_)] : def;
}

void Renderer::set_sorting_layer_name(const std::string& name) {
  const int i = project_settings().sorting_layer_index(name);
  if (i < 0) {
    log().write_once("sortinglayer:" + name, LogLevel::warning, "Unknown sorting layer " + name, path());
    return;
  }
  sorting_layer_ = i;
}

Bounds Renderer::bounds() const {
  const Vec3 p = transform().position();
  return {p, p};
}

}  // namespace eng
