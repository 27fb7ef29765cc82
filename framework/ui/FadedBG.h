// The dimmed background behind pop-ups. It blocks touches only once it is fully dimmed and lets them
// through again only once it has fully cleared.
#pragma once

#include "engine/tween/tween.h"
#include "engine/ui/graphics.h"
#include "framework/bases/ObjectBase.h"

class FadedBG : public Vennrit::ObjectBase {
  ENG_COMPONENT(FadedBG, Vennrit::ObjectBase)
 public:
  eng::Handle<eng::Image> fadedbackground;
  float fadeInEndValue = 0.3f;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void FadeIn(float speed) { Fade(fadeInEndValue, speed, true); }
  void FadeOut(float speed) { Fade(0.0f, speed, false); }

  static void reflect(eng::ClassBuilder<FadedBG>& b) {
    b.method("FadeIn", &FadedBG::FadeIn).method("FadeOut", &FadedBG::FadeOut);
  }

 private:
  void Fade(float alpha, float speed, bool block);
  // The running fade; its completion carries the touch-blocking change, so killing it cancels both.
  eng::Tween fade_;
};
