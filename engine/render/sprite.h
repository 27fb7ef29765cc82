// Sprites, sprite renderers, sprite masks and sorting groups.
//
// Sprite descriptor content/<Path>.sprite.json:
//   {"image": "file.png" (beside the descriptor, optional), "rect": [x, y, w, h] (pixels),
//    "pivot": [0.5, 0.5], "ppu": 100, "border": [left, bottom, right, top] (pixels, sliced drawing),
//    "size": [w, h] (pixels, used when there is no image or no rect),
//    "glyph": "ب", "font": NAME (a letter drawn with a font instead of an image; without "font",
//    the project's default font)}.
// rect's x, y count from the image's top-left. The size in pixels comes from rect, else size, else
// 100 x 100 (our choice); without rect the window draws the whole image over that size. Headless
// never opens the image.
//
// SpriteRenderer draws a sprite under its world transform: local rectangle
// [-pivot, 1 - pivot] * size / ppu (simple), or the authored `size` in world units (sliced, tiled).
// Flip mirrors about the pivot. bounds() is the axis-aligned box of that rectangle's four corners.
//
// SpriteMask: its area is its sprite's rectangle in the headless query (our choice) and the sprite's
// alpha above `alpha_cutoff` (0.5) in the window. Masks act on every renderer with a mask
// interaction (no sorting range, our choice); a mask that is disabled or inactive acts on nothing.
//
// SortingGroup: the subtree under it sorts as one unit at the group's layer and order; members
// sort by their own keys inside it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/enum.h"
#include "engine/core/resources.h"
#include "engine/render/renderer.h"

namespace eng {

class Sprite : public Resource {
 public:
  static constexpr const char* kKind = "sprite";
  static constexpr const char* kKindName = "Sprite";
  static std::shared_ptr<Resource> from_json(const nlohmann::json& doc, std::string& error);

  std::string image;       // file name beside the descriptor; empty: none
  Vec4 rect{0, 0, 100, 100};  // x, y, w, h in pixels of the image
  Vec2 pivot{0.5f, 0.5f};
  float pixels_per_unit = 100.0f;
  Vec4 border{0, 0, 0, 0};
  std::string glyph;
  std::string font;  // empty: the project's default font
  bool has_rect = false;

  // Size in world units at scale 1.
  Vec2 world_size() const { return {rect.z / pixels_per_unit, rect.w / pixels_per_unit}; }
  std::string image_path() const;
  // A sprite made in code (tests, placeholders).
  static std::shared_ptr<Sprite> make(const std::string& name, Vec2 size_px, float ppu = 100.0f);
  std::string name;  // the path, or the name given to make()
};

ENG_ENUM(MaskInteraction, None, VisibleInsideMask, VisibleOutsideMask)
ENG_ENUM(SpriteDrawMode, Simple, Sliced, Tiled)

class SpriteRenderer : public Renderer {
  ENG_COMPONENT(SpriteRenderer, Renderer)
 public:
  void describe(FieldBinder& b) override;

  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flip_x = false;
  bool flip_y = false;
  MaskInteraction mask_interaction = MaskInteraction::None;
  SpriteDrawMode draw_mode = SpriteDrawMode::Simple;
  Vec2 size{1, 1};  // world units, sliced and tiled

  // Corners of the drawn rectangle in local space (before flip), bottom-left first, anticlockwise.
  void local_quad(Vec3 out[4]) const;
  Vec2 local_size() const;
  Vec2 local_pivot() const;
  Bounds bounds() const override;
};

class SpriteMask : public Component {
  ENG_COMPONENT(SpriteMask, Component)
 public:
  void describe(FieldBinder& b) override;
  std::shared_ptr<Sprite> sprite;
  float alpha_cutoff = 0.5f;
  // The mask rectangle in world space (axis-aligned box of the corners).
  Bounds bounds() const;
  // Whether a world point lies in the mask's rectangle.
  bool covers(Vec3 world) const;
};

class SortingGroup : public Component {
  ENG_COMPONENT(SortingGroup, Component)
 public:
  void describe(FieldBinder& b) override;
  int sorting_layer = 0;
  int sorting_order = 0;
  void set_sorting_layer_name(const std::string& name);
};

}  // namespace eng
