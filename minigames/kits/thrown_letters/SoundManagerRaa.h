// The second sound player of the thrown-letter scenes, for bindings in the scene: each Play
// operation plays its clip once on AS (the game's own sounds go through the kit's SoundManager);
// the music source ASBackeGroundMusic stops on RaaGameManager.OnStopGame.
// - Registration: the kit scene-service rule (a second player stays unregistered with a warning).
// - The stop handler joins the registered manager's event at the first frame.
// Our choice (a mend): with no RaaGameManager registered at that first frame nothing is joined and
// the music plays on (the player would otherwise reach for a manager that is not there).
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class SoundManagerRaa : public eng::Component {
  ENG_COMPONENT(SoundManagerRaa, eng::Component)
 public:
  static inline eng::Handle<SoundManagerRaa> Ins;
  eng::Handle<eng::AudioSource> ASBackeGroundMusic;
  eng::Handle<eng::AudioSource> AS;
  std::shared_ptr<eng::AudioClip> CrrectSFX, InCrrectSFX, letterSound, EndGameSound, ParticleGameSound,
      HitBasketGameSound;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;

  void PlayCrrectSFX();
  void PlayincorrectSFX();
  void PlayLetterSound();
  void PlayEndGameSound();
  void PlayParticleGameSound();
  void PlayHitBasketGameSound();
  void HandleOnStopGameChanged(int);
  static void reflect(eng::ClassBuilder<SoundManagerRaa>& b);
};
