/*
 * Builds sprites from JSON or code and works out the geometry of the components that show them. A
 * sprite's pixel rectangle divided by its pixels per unit gives a size in world units. The pivot
 * offsets that size into a local quad, and box_of() turns the transformed corners into
 * axis-aligned bounds, which the mask's point test uses too. Sorting groups have no geometry here:
 * they hold sorting keys, with the layer described by name and kept as an index.
 */
#include "engine/render/sprite.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/project.h"
#include "engine/scene/field_binder.h"

namespace eng {

std::shared_ptr<Resource> Sprite::from_json(const nlohmann::json& doc, std::string& error) {
  if (!doc.is_object()) {
    error = "a sprite descriptor must be an object";
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  s->image = doc.value("image", std::string());
  s->glyph = doc.value("glyph", std::string());
  s->font = doc.value("font", std::string());
  // A missing, non-numeric or non-positive value keeps the default of 100, since world_size()
  // divides by it.
  if (auto it = doc.find("ppu"); it != doc.end() && it->is_number() && it->get<float>() > 0)
    s->pixels_per_unit = it->get<float>();
  if (auto it = doc.find("pivot"); it != doc.end()) read_floats(*it, &s->pivot.x, 2, 2);
  if (auto it = doc.find("border"); it != doc.end()) read_floats(*it, &s->border.x, 4, 4);
  // A rect wins over size, and one that read_floats() refuses falls through to size. With size
  // [64, 32] and ppu 100 the rect becomes {0, 0, 64, 32}, which is 0.64 x 0.32 world units, while
  // has_rect stays false.
  if (auto it = doc.find("rect"); it != doc.end() && read_floats(*it, &s->rect.x, 4, 4)) s->has_rect = true;
  else if (auto sz = doc.find("size"); sz != doc.end()) {
    Vec2 v{100, 100};
    if (read_floats(*sz, &v.x, 2, 2)) s->rect = {0, 0, v.x, v.y};
  }
  return s;
}

std::string Sprite::image_path() const { return image.empty() ? std::string() : dir() + "/" + image; }

std::shared_ptr<Sprite> Sprite::make(const std::string& name, Vec2 size_px, float ppu) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->rect = {0, 0, size_px.x, size_px.y};
  s->has_rect = true;
  s->pixels_per_unit = ppu;
  return s;
}

void SpriteRenderer::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("sprite", sprite);
  b.field("color", color);
  b.field("flip_x", flip_x);
  b.field("flip_y", flip_y);
  b.field("mask_interaction", mask_interaction);
  b.field("draw_mode", draw_mode);
  b.field("size", size);
}

Vec2 SpriteRenderer::local_size() const {
  if (draw_mode != SpriteDrawMode::Simple) return size;
  return sprite ? sprite->world_size() : Vec2{0, 0};
}

Vec2 SpriteRenderer::local_pivot() const { return sprite ? sprite->pivot : Vec2{0.5f, 0.5f}; }

void SpriteRenderer::local_quad(Vec3 out[4]) const {
  const Vec2 s = local_size(), p = local_pivot();
  // Puts the pivot on the local origin: size 2 x 1 with pivot (0.5, 0) gives x from -1 to 1 and y
  // from 0 to 1.
  const float x0 = -p.x * s.x, y0 = -p.y * s.y, x1 = x0 + s.x, y1 = y0 + s.y;
  out[0] = {x0, y0, 0};
  out[1] = {x1, y0, 0};
  out[2] = {x1, y1, 0};
  out[3] = {x0, y1, 0};
}

static Bounds box_of(const Transform& t, const Vec3 local[4]) {
  Bounds b;
  for (int i = 0; i < 4; ++i) {
    const Vec3 w = t.transform_point(local[i]);
    // Both ends start at the first corner; starting from the zero default would stretch the box to
    // the world origin.
    if (i == 0) b.min = b.max = w;
    b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
    b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
  }
  return b;
}

Bounds SpriteRenderer::bounds() const {
  // Sliced and tiled renderers take their extent from the authored size, so they have a box even
  // without a sprite.
  if (!sprite && draw_mode == SpriteDrawMode::Simple) return Renderer::bounds();
  Vec3 q[4];
  local_quad(q);
  return box_of(transform(), q);
}

void SpriteMask::describe(FieldBinder& b) {
  b.field("sprite", sprite);
  b.field("alpha_cutoff", alpha_cutoff);
}

Bounds SpriteMask::bounds() const {
  const Vec2 s = sprite ? sprite->world_size() : Vec2{0, 0};
  const Vec2 p = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
  const float x0 = -p.x * s.x, y0 = -p.y * s.y;
  const Vec3 q[4] = {{x0, y0, 0}, {x0 + s.x, y0, 0}, {x0 + s.x, y0 + s.y, 0}, {x0, y0 + s.y, 0}};
  return box_of(transform(), q);
}

// Without a sprite the box is a single point that contains() would still match, hence the sprite
// test.
bool SpriteMask::covers(Vec3 w) const { return sprite && bounds().contains(w); }

void SortingGroup::describe(FieldBinder& b) {
  std::string layer = project_settings().sorting_layers.empty() ? "Default"
                                                                : project_settings().sorting_layers[0];
  // An index outside the list is described as the first layer.
  if (sorting_layer >= 0 && sorting_layer < static_cast<int>(project_settings().sorting_layers.size()))
    layer = project_settings().sorting_layers[static_cast<size_t>(sorting_layer)];
  b.field("sorting_layer", layer);
  if (b.reading()) set_sorting_layer_name(layer);
  b.field("sorting_order", sorting_order);
}

void SortingGroup::set_sorting_layer_name(const std::string& name) {
  const int i = project_settings().sorting_layer_index(name);
  if (i < 0) {
    log().write_once("sortinglayer:" + name, LogLevel::warning, "Unknown sorting layer " + name, path());
    return;
  }
  sorting_layer = i;
}

}  // namespace eng
