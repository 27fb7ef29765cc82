// A letter button of an island: pops in with the letter view, sounds when it grows from its authored
// smaller size, and shows a completed letter faded. The button animator and collider on the same
// object make it tappable; its callback starts the letter's lesson.
// - Pop-in (animated): after the delay a 0.4 s out-back scale tween to targetScale; the sound plays
//   only when the x scale was below the target's. Not animated: targetScale at once, silently.
// - First frame: a letter completed on the island of the stored island progress gets alpha 0.6,
//   its colour kept.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/Enums.h"
#include "framework/screens/ScreenInterfaces.h"

namespace eng {
class AudioSource;
class SpriteRenderer;
}  // namespace eng

class Letter : public eng::Component, public IMapLetter {
  ENG_COMPONENT(Letter, eng::Component)
 public:
  ActiveLetter activeLetter = ActiveLetter::alf;
  eng::Vec3 targetScale{1, 1, 1};
  eng::Handle<eng::AudioSource> audioSource;
  eng::Handle<eng::SpriteRenderer> spriteRenderer;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;

  void PopInScreen(float delay, bool animated);
  eng::Routine PlayLetterAnimation(float delay, bool animated);
  void PlaySfx();
};
