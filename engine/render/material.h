// Materials: a shader kind plus named colours and numbers.
//
// Kinds:
// - Sprite: "_Color" (default white) multiplies the renderer's colour.
// - Gradient: a vertical two-colour gradient, "_color1" at the top and "_color2" at the bottom,
//   replacing the sprite's colours (the sprite colour still tints it).
// - Blur: a camera post-process ("_Size" pixels of offset per pass, "_Passes"), and the four-tap
//   average of the camera image effects (image_effect.h). The headless model ignores it.
// Descriptor content/<Path>.material.json: {"shader": "Sprite"|"Gradient"|"Blur",
//   "colors": {"_color1": [r,g,b,a]}, "floats": {"_Size": 2}}.
// A renderer's material() is its own copy made on first access; shared_material() is the one it
// shares with every renderer that has not asked for its own (our choice, the common engine).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/core/resources.h"

namespace eng {

ENG_ENUM(ShaderKind, Sprite, Gradient, Blur)

class Material : public Resource {
 public:
  static constexpr const char* kKind = "material";
  static constexpr const char* kKindName = "Material";
  static std::shared_ptr<Resource> from_json(const nlohmann::json& doc, std::string& error);

  Material() = default;
  explicit Material(ShaderKind k) : shader(k) {}
  // A copy with the same shader and values (not cached as a resource).
  std::shared_ptr<Material> clone() const;

  ShaderKind shader = ShaderKind::Sprite;
  // Unknown colour names read white, unknown numbers 0 (our choice).
  Color get_color(const std::string& name) const;
  void set_color(const std::string& name, Color c) { colors_[name] = c; }
  bool has_color(const std::string& name) const { return colors_.count(name) > 0; }
  float get_float(const std::string& name) const;
  void set_float(const std::string& name, float v) { floats_[name] = v; }
  // The colour the shader multiplies everything by ("_Color", white when unset).
  Color tint() const { return get_color("_Color"); }

  // The process-wide default sprite material, shared by every renderer without one.
  static std::shared_ptr<Material> default_sprite();
  void clear_values() { colors_.clear(); floats_.clear(); }

 private:
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
};

}  // namespace eng
