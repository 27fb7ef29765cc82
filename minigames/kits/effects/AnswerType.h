// The answer mark on every tappable or catchable letter object: right (`True` 0) or wrong
// (`False` 1), decided by the object itself, never by a manager.
// - First frame: `AS` = the object's own audio source (may be absent); with `ChangeColor` the
//   object's sprite takes `color`.
// - PlaySoundAnswer logs "PlaySoundAnswer"; without `AS` that is all. Otherwise it logs it again;
//   with `SoundAnswer` it logs it, plays that clip on `AS` and logs it once more; then `SoundPick`
//   plays as a one-shot on top and `PS` plays, each when set.
// - PlaySoundPick does nothing.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

ENG_ENUM(TypeAnswer, True, False)

class AnswerType : public eng::Component {
  ENG_COMPONENT(AnswerType, eng::Component)
 public:
  TypeAnswer type = TypeAnswer::True;
  std::shared_ptr<eng::AudioClip> SoundAnswer;
  std::shared_ptr<eng::AudioClip> SoundPick;
  eng::Handle<eng::AudioSource> AS;
  bool ChangeColor = false;
  eng::Color color = eng::Color::white();
  eng::Handle<eng::ParticleSystem> PS;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;

  TypeAnswer GetAnswerType() const { return type == TypeAnswer::True ? TypeAnswer::True : TypeAnswer::False; }
  void PlaySoundAnswer();
  void PlayParticleAnswer();
  void PlaySoundPick() {}
  static void reflect(eng::ClassBuilder<AnswerType>& b);
};
