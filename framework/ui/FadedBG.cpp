/*
 * Tweens the alpha of the Image on its own object and, when the tween completes, sets whether that
 * image catches touches.
 */
#include "framework/ui/FadedBG.h"

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/ui/ui_tweens.h"

void FadedBG::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("fadedbackground", fadedbackground);
  b.field("fadeInEndValue", fadeInEndValue);
}

void FadedBG::on_create() { fadedbackground = eng::Handle<eng::Image>(object()->get_component<eng::Image>()); }

void FadedBG::Fade(float alpha, float speed, bool block) {
  fade_.kill();
  eng::Image* img = fadedbackground.get();
  if (!img) return;
  // The completion looks the image up again through a handle, because it may be destroyed before
  // the fade ends.
  eng::Handle<eng::Image> image(img);
  fade_ = eng::tweens().to(*img, eng::kGraphicAlpha, alpha, speed).on_complete([image, block] {
    if (eng::Image* i = image.get()) i->raycast_target = block;
  });
}
