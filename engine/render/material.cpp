/*
 * Builds materials from JSON, failing with an error and null on a non-object document or an
 * unknown shader but skipping malformed colours and numbers, whose names then read as their
 * fallbacks.
 */
#include "engine/render/material.h"

#include "engine/scene/field_binder.h"

namespace eng {

std::shared_ptr<Resource> Material::from_json(const nlohmann::json& doc, std::string& error) {
  auto m = std::make_shared<Material>();
  if (!doc.is_object()) {
    error = "a material descriptor must be an object";
    return nullptr;
  }
  if (auto it = doc.find("shader"); it != doc.end()) {
    auto k = it->is_string() ? Enum<ShaderKind>::from_name(it->get<std::string>()) : std::nullopt;
    if (!k) {
      error = "unknown shader " + it->dump();
      return nullptr;
    }
    m->shader = *k;
  }
  if (auto it = doc.find("colors"); it != doc.end() && it->is_object())
    for (auto& [name, v] : it->items()) {
      // Alpha starts at 1, so a three-number colour is opaque: [1, 0, 0] becomes (1, 0, 0, 1).
      float f[4] = {1, 1, 1, 1};
      if (read_floats(v, f, 3, 4)) m->colors_[name] = {f[0], f[1], f[2], f[3]};
    }
  if (auto it = doc.find("floats"); it != doc.end() && it->is_object())
    for (auto& [name, v] : it->items())
      if (v.is_number()) m->floats_[name] = v.get<float>();
  return m;
}

std::shared_ptr<Material> Material::clone() const {
  auto m = std::make_shared<Material>(shader);
  m->colors_ = colors_;
  m->floats_ = floats_;
  return m;
}

Color Material::get_color(const std::string& name) const {
  // Using find rather than operator[] keeps a lookup from adding the name, which would turn
  // has_color true.
  auto it = colors_.find(name);
  return it == colors_.end() ? Color::white() : it->second;
}

float Material::get_float(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Material> Material::default_sprite() {
  // Built on the first call and the same object from then on, so a value set through it shows for
  // every user.
  static std::shared_ptr<Material> m = std::make_shared<Material>(ShaderKind::Sprite);
  return m;
}

}  // namespace eng
