// The sound player of the letter rows (cow mouths, winged characters): effects as one-shots on AS,
// the music on ASBackeGroundMusic stopped when the game stops (the BaaGame1Manager's win).
// - Registration: the kit scene-service rule; the stop handler joins the scene's game-stopped
//   event at the first frame (hearing the manager registered then) and leaves with the player.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/scene/field_binder.h"
#include "minigames/kits/audio/SceneSounds.h"

class SoundManagerBaaGame1 : public kits::SceneSounds {
  ENG_COMPONENT(SoundManagerBaaGame1, kits::SceneSounds)
 public:
  static inline eng::Handle<SoundManagerBaaGame1> Ins;
  std::shared_ptr<eng::AudioClip> BengCartoonsound, MooCowSound;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;

  void PlayMooCowSoundSFX() { OneShot(MooCowSound); }
  void StopMooCowSoundSFX();
  void PlayBengCartoonSound() { OneShot(BengCartoonsound, 0.4f); }
  static void reflect(eng::ClassBuilder<SoundManagerBaaGame1>& b);
};
