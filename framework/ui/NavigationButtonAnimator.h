// The pulse of a navigation button; a click holds the pulse for a second.
#pragma once

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/selectable.h"

class NavigationButtonAnimator : public eng::Component, public eng::UiPointerHandler {
  ENG_COMPONENT(NavigationButtonAnimator, eng::Component)
 public:
  eng::AnimationCurve curve;
  // This and minScale are factors on initScale, not absolute scales.
  float maxScale = 0.0f;
  float minScale = 0.0f;
  float speed = 1.0f;
  // Read from the transform in on_first_frame(), which replaces a value bound by describe().
  eng::Vec2 initScale{};
  bool pause = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  bool handles_ui_click() const override { return true; }
  void on_ui_pointer_click(const eng::UiPointerEvent&) override;
  void Resume() { pause = false; }
  static void reflect(eng::ClassBuilder<NavigationButtonAnimator>& b) {
    // The click handler reaches Resume() through this string, so a rename must change both places
    // or the pulse stays paused.
    b.method("Resume", &NavigationButtonAnimator::Resume);
  }
};
