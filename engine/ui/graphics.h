// UI graphics: images and texts, drawn as part of their canvas in hierarchy order.
//
// Graphic: colour with alpha, raycast_target (a raycast target under the pointer blocks UI below it).
// Image: a sprite stretched over the rectangle (none: a plain colour rectangle); with type Filled,
// fill_amount (clamped to 0..1) shows that fraction from the fill origin: Vertical fills from the
// bottom (our choice for the default), Horizontal from the left.
// Text: UTF-8 content in logical order (Arabic passes the shaper, engine/text/arabic_shaper.h,
// before it is set), font size in canvas units, alignment, horizontal wrap or overflow. Window:
// SDL_ttf with the project's default font; each line is drawn as its runs (engine/text/bidi_runs.h)
// from left to right, each shaped by HarfBuzz in its direction and script, so Arabic letters join,
// their marks sit on them and a right-to-left line keeps its numbers and punctuation in place.
// Lines wrap at spaces in logical order: the first words fill the first line; a wrapped text that
// does not fit its rectangle is drawn smaller, down to half its size (our choice, see
// engine/platform/sdl/painter.h). Headless lays out nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/ui/layout.h"

namespace eng {

ENG_ENUM(ImageType, Simple, Filled)
ENG_ENUM(FillMethod, Vertical, Horizontal)
ENG_ENUM(HorizontalWrap, Wrap, Overflow)

class Graphic : public Component {
  ENG_COMPONENT(Graphic, Component)
 public:
  void describe(FieldBinder& b) override;
  Color color = Color::white();
  bool raycast_target = true;
  float alpha() const { return color.a; }
  void set_alpha(float a) { color.a = a; }
};

class Image : public Graphic {
  ENG_COMPONENT(Image, Graphic)
 public:
  void describe(FieldBinder& b) override;
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fill_method = FillMethod::Vertical;
  bool preserve_aspect = false;
  float fill_amount() const { return fill_amount_; }
  void set_fill_amount(float f) { fill_amount_ = clamp01(f); }

 private:
  float fill_amount_ = 1.0f;
};

class Text : public Graphic {
  ENG_COMPONENT(Text, Graphic)
 public:
  void describe(FieldBinder& b) override;
  std::string text;
  float font_size = 14;
  std::string font;  // empty: the project's default font
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrap horizontal_overflow = HorizontalWrap::Wrap;
  float line_spacing = 1.0f;
  void set_text(std::string t) { text = std::move(t); }
};

// Splits a text into lines: at '\n', then (wrap) at spaces so that each line measures at most
// max_width (a single longer word stays alone on its line), the words kept in logical order.
std::vector<std::string> wrap_lines(const std::string& text, bool wrap, float max_width,
                                    const std::function<float(const std::string&)>& measure);

}  // namespace eng
