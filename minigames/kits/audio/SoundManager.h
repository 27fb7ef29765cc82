// The scene sound players of the catch, tap and runner minigames: effect clips played as one-shots
// on `AS` (overlapping what plays), and the scene's music silenced when the scene's game manager
// announces its win.
// - Registration: the kit scene-service rule (a second live instance stays unregistered with one
//   warning naming it).
// - First frame: the end handler joins the scene's game-stopped event (kits::GameStopped), hearing
//   the game managers registered at that moment: a manager created after that first frame is never
//   heard.
// - SoundManager's handler stops ASBackeGroundMusic and RaccoonSnore (each when set) and, with
//   SilentInEnd, every audio source on the manager's object; SoundManagerFaaGame1's stops
//   ASBackeGroundMusic.
// - The subscription is owned by the sound manager: once it is destroyed it is skipped.
// - A player whose clip or source is unset does nothing.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class SoundManager : public eng::Component {
  ENG_COMPONENT(SoundManager, eng::Component)
 public:
  static inline eng::Handle<SoundManager> Ins;

  eng::Handle<eng::AudioSource> AS;
  eng::Handle<eng::AudioSource> ASBackeGroundMusic;
  eng::Handle<eng::AudioSource> RaccoonSnore;
  std::shared_ptr<eng::AudioClip> CrrectSFX, InCrrectSFX, letterSound, EndGameSound, ParticleGameSound,
      HitBasketGameSound, PopBubbleGameSound, Sound1, Sound2, Sound3, Sound4;
  bool SilentInEnd = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;

  void PlayCrrectSFX() { OneShot(CrrectSFX); }
  void PlayincorrectSFX() { OneShot(InCrrectSFX); }
  void PlayLetterSound() { OneShot(letterSound); }
  void PlayEndGameSound() { OneShot(EndGameSound); }
  void PlayParticleGameSound() { OneShot(ParticleGameSound); }
  void PlayHitBasketGameSound() { OneShot(HitBasketGameSound); }
  void PlayPopBubbleGameSound() { OneShot(PopBubbleGameSound); }
  void PlaySound1() { OneShot(Sound1); }
  void PlaySound2() { OneShot(Sound2); }
  void PlaySound3() { OneShot(Sound3); }
  // Each stops the whole one-shot source.
  void StopSound1() { StopAS(); }
  void StopSound2() { StopAS(); }
  void StopSound3() { StopAS(); }
  void StopASBackeGroundMusic();
  void HandleOnStopGameChanged(int);
  static void reflect(eng::ClassBuilder<SoundManager>& b);

 private:
  void OneShot(const std::shared_ptr<eng::AudioClip>& clip);
  void StopAS();
};

class SoundManagerFaaGame1 : public eng::Component {
  ENG_COMPONENT(SoundManagerFaaGame1, eng::Component)
 public:
  static inline eng::Handle<SoundManagerFaaGame1> Ins;

  eng::Handle<eng::AudioSource> AS;
  eng::Handle<eng::AudioSource> ASBackeGroundMusic;
  std::shared_ptr<eng::AudioClip> CorrectSFX, InCorrectSFX, letterSound, EndGameSound, ParticleGameSound,
      HitTapGameSound, PopBubbleGameSound;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;

  void PlayCorrectSFX() { OneShot(CorrectSFX); }
  void PlayincorrectSFX() { OneShot(InCorrectSFX); }
  void PlayLetterSound() { OneShot(letterSound); }
  void PlayEndGameSound() { OneShot(EndGameSound); }
  void PlayParticleGameSound() { OneShot(ParticleGameSound); }
  void PlayHitTapGameSound() { OneShot(HitTapGameSound); }
  void PlayPopBubbleGameSound() { OneShot(PopBubbleGameSound); }
  void HandleOnStopGameChanged(int);
  static void reflect(eng::ClassBuilder<SoundManagerFaaGame1>& b);

 private:
  void OneShot(const std::shared_ptr<eng::AudioClip>& clip);
};

namespace kits {
// One clip once on `source` at `scale` of its volume, overlapping what plays; nothing when either
// is missing.
void play_one_shot(const eng::Handle<eng::AudioSource>& source, const std::shared_ptr<eng::AudioClip>& clip,
                   float scale = 1.0f);
void stop_source(const eng::Handle<eng::AudioSource>& source);
}  // namespace kits
