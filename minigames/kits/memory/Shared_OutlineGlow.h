// The glow outline of a memory item: its sprite's object is shown and hidden by the item animators,
// and its alpha is driven by the manager while a reveal runs.
#pragma once

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class Shared_OutlineGlow : public eng::Component {
  ENG_COMPONENT(Shared_OutlineGlow, eng::Component)
 public:
  eng::Handle<eng::SpriteRenderer> glowSprite;

  void describe(eng::FieldBinder& b) override { b.field("glowSprite", glowSprite); }
  void EnableEffect() { SetShown(true); }
  void DisableEffect() { SetShown(false); }
  // Alpha clamped to [0, 1]; the colour stays.
  void SetAlpha(float a) {
    if (eng::SpriteRenderer* s = glowSprite.get()) s->color.a = eng::clamp01(a);
  }
  void SetColor(eng::Color c) {
    if (eng::SpriteRenderer* s = glowSprite.get()) s->color = c;
  }
  eng::Color GetColor() const {
    eng::SpriteRenderer* s = glowSprite.get();
    return s ? s->color : eng::Color::white();
  }
  static void reflect(eng::ClassBuilder<Shared_OutlineGlow>& b) {
    b.method("EnableEffect", &Shared_OutlineGlow::EnableEffect).method("DisableEffect", &Shared_OutlineGlow::DisableEffect);
  }

 private:
  void SetShown(bool on) {
    if (eng::SpriteRenderer* s = glowSprite.get()) s->object()->set_active(on);
  }
};
