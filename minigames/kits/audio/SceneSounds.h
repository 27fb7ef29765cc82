// The sound player of a scene whose manager announces its win (the letter rows, the thrown
// letters): effect clips as one-shots on AS, and the music on ASBackeGroundMusic stopped when the
// game stops. Each scene's player derives from it under its own name, adds its own clips and
// joins the scene's game-stopped event at its first frame (StopWithTheGame).
// - A clip or source left unset plays nothing.
// - The subscription is owned by the player: once it is destroyed it is skipped.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "minigames/kits/audio/SoundManager.h"

namespace kits {

class SceneSounds : public eng::Component {
  ENG_COMPONENT(SceneSounds, eng::Component)
 public:
  eng::Handle<eng::AudioSource> ASBackeGroundMusic;
  eng::Handle<eng::AudioSource> AS;
  std::shared_ptr<eng::AudioClip> CrrectSFX, InCrrectSFX, letterSound, EndGameSound, ParticleGameSound;

  // The shared clips and sources, in this order; a player's own ones follow.
  void describe(eng::FieldBinder& b) override;

  void PlayCrrectSFX() { OneShot(CrrectSFX); }
  void PlayincorrectSFX() { OneShot(InCrrectSFX); }
  void PlayLetterSound() { OneShot(letterSound); }
  void PlayEndGameSound() { OneShot(EndGameSound); }
  void PlayParticleGameSound() { OneShot(ParticleGameSound); }
  void HandleOnStopGameChanged(int) { stop_source(ASBackeGroundMusic); }

 protected:
  void OneShot(const std::shared_ptr<eng::AudioClip>& c, float scale = 1.0f) { play_one_shot(AS, c, scale); }
  // Hears the managers registered now (GameStopped).
  void StopWithTheGame();
};

}  // namespace kits
