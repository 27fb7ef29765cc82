/*
 * Scales the button every frame by a factor read from a curve over time, relative to the scale it
 * had on its first frame. A click sets the flag that stops update(), and a delayed call clears it
 * again.
 */
#include "framework/ui/NavigationButtonAnimator.h"

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"

void NavigationButtonAnimator::describe(eng::FieldBinder& b) {
  b.field("curve", curve);
  b.field("maxScale", maxScale);
  b.field("minScale", minScale);
  b.field("speed", speed);
  b.field("initScale", initScale);
  b.field("pause", pause);
}

void NavigationButtonAnimator::on_first_frame() {
  const eng::Vec3 s = transform().local_scale();
  initScale = {s.x, s.y};
}

void NavigationButtonAnimator::update() {
  if (pause) return;
  // With minScale 0.9 and maxScale 1.1, a curve value of 0.5 gives k = 1.0, the initial size.
  const float k = eng::lerp(minScale, maxScale, curve.evaluate(eng::Time::now() * speed));
  transform().set_local_scale({initScale.x * k, initScale.y * k, 0});
}

void NavigationButtonAnimator::on_ui_pointer_click(const eng::UiPointerEvent&) {
  pause = true;
  invoke("Resume", 1.0f);
}
