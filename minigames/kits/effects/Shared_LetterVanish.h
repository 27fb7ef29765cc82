// The fade-out of a letter: Vanish() sets hide, drops the object's box collider at once and destroys
// the object 3 s later; while hidden the sprite's alpha blends toward 0 by 2.5 x frame time per frame.
// The sprite is the first sprite renderer of the object or its children unless
// disableAutoSpriteAssigning is set.
#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

class Shared_LetterVanish : public eng::Component {
  ENG_COMPONENT(Shared_LetterVanish, eng::Component)
 public:
  bool disableAutoSpriteAssigning = false;
  bool hide = false;
  eng::Handle<eng::SpriteRenderer> sprite;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;
  void Vanish();
  static void reflect(eng::ClassBuilder<Shared_LetterVanish>& b) { b.method("Vanish", &Shared_LetterVanish::Vanish); }

 private:
  bool vanishing_ = false;
};
