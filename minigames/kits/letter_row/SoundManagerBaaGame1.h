// The sound player of the letter rows (cow mouths, winged characters): effects as one-shots on AS,
// the music on ASBackeGroundMusic stopped when the manager raises OnStopGame.
// - Registration: the kit scene-service rule; the stop handler joins BaaGame1Manager.Ins's
//   OnStopGame at the first frame (when there is a manager) and leaves with the player.
// - A clip or source left unset plays nothing.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class SoundManagerBaaGame1 : public eng::Component {
  ENG_COMPONENT(SoundManagerBaaGame1, eng::Component)
 public:
  static inline eng::Handle<SoundManagerBaaGame1> Ins;
  eng::Handle<eng::AudioSource> ASBackeGroundMusic;
  eng::Handle<eng::AudioSource> AS;
  std::shared_ptr<eng::AudioClip> CrrectSFX, InCrrectSFX, letterSound, EndGameSound, ParticleGameSound,
      BengCartoonsound, MooCowSound;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void on_destroy() override;

  void PlayCrrectSFX() { OneShot(CrrectSFX); }
  void PlayincorrectSFX() { OneShot(InCrrectSFX); }
  void PlayMooCowSoundSFX() { OneShot(MooCowSound); }
  void StopMooCowSoundSFX();
  void PlayLetterSound() { OneShot(letterSound); }
  void PlayEndGameSound() { OneShot(EndGameSound); }
  void PlayParticleGameSound() { OneShot(ParticleGameSound); }
  void PlayBengCartoonSound() { OneShot(BengCartoonsound, 0.4f); }
  void HandleOnStopGameChanged(int value);
  static void reflect(eng::ClassBuilder<SoundManagerBaaGame1>& b);

 private:
  void OneShot(const std::shared_ptr<eng::AudioClip>& c, float scale = 1.0f);
  eng::EventToken stopToken_ = 0;
  bool subscribed_ = false;
};
