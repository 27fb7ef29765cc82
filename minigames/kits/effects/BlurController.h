// A blur of the camera image, on the camera's object (an engine camera image effect).
// - Every rendered image: copied into a temporary of (width / 4, height / 4) (whole-number division)
//   with the blur material's four taps at (+-1, +-1) texels; then `iterations` passes, pass i from 0
//   sampling four taps at (+-o, +-o), o = 0.5 + i x blurSpread, each into a fresh temporary; the
//   last is copied to the output.
// - The material is made once, from the first valid `blurShader`, and shared by every BlurController.
// - Our choice: `blurShader` names an engine shader ("Blur"); an empty or unknown name is bad scene
//   data, logged once with the object's path, and that controller passes the image through.
#pragma once

#include <memory>
#include <string>

#include "engine/render/image_effect.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class BlurController : public eng::Component, public eng::ImageEffect {
  ENG_COMPONENT(BlurController, eng::Component)
 public:
  int iterations = 3;
  float blurSpread = 0.6f;
  std::string blurShader;

  void describe(eng::FieldBinder& b) override {
    b.field("iterations", iterations);
    b.field("blurSpread", blurSpread);
    b.field("blurShader", blurShader);
  }
  void render_image(eng::RenderImages& images, eng::RenderImages::Image source,
                    eng::RenderImages::Image destination) override;
  // The shared material, made on first need; null when this controller names no shader.
  eng::Material* material();

 private:
  static inline std::shared_ptr<eng::Material> shared_;
};
