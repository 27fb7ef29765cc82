/*
 * Blurs an image by shrinking it to a quarter per side, resampling it repeatedly with growing
 * offsets and copying the result out.
 */
#include "minigames/kits/effects/BlurController.h"

#include "engine/core/enum.h"
#include "engine/core/log.h"

eng::Material* BlurController::material() {
  // The name is checked on every call, so a bad one yields null even when the shared material
  // already exists.
  const auto kind = eng::Enum<eng::ShaderKind>::from_name(blurShader);
  if (!kind) {
    eng::log_warning_once("BlurController:" + path(),
                          path() + ": BlurController.blurShader \"" + blurShader + "\" is no shader; the image is not blurred");
    return nullptr;
  }
  if (!shared_) shared_ = std::make_shared<eng::Material>(*kind);
  return shared_.get();
}

void BlurController::render_image(eng::RenderImages& images, eng::RenderImages::Image source,
                                  eng::RenderImages::Image destination) {
  eng::Material* m = material();
  if (!m) {
    images.copy(source, destination);
    return;
  }
  eng::RenderImages::Image cur = images.temporary(images.width(source) / 4, images.height(source) / 4);
  images.four_tap(source, cur, *m, 1.0f);
  for (int i = 0; i < iterations; ++i) {
    const eng::RenderImages::Image next = images.temporary(images.width(cur), images.height(cur));
    // With a spread of 0.6, three passes sample at 0.5, 1.1 and 1.7.
    images.four_tap(cur, next, *m, 0.5f + static_cast<float>(i) * blurSpread);
    cur = next;
  }
  images.copy(cur, destination);
}
