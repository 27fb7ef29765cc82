/*
 * Binds the two cow-game clips on top of the base class's fields and publishes the sound methods
 * by name, inherited ones included. Creation registers the player in Ins; the stop handler is
 * joined later, at the first frame.
 */
#include "minigames/kits/letter_row/SoundManagerBaaGame1.h"

#include "minigames/kits/hooks/SceneService.h"

void SoundManagerBaaGame1::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("BengCartoonsound", BengCartoonsound);
  b.field("MooCowSound", MooCowSound);
}

void SoundManagerBaaGame1::reflect(eng::ClassBuilder<SoundManagerBaaGame1>& b) {
  b.method("PlayCrrectSFX", &SoundManagerBaaGame1::PlayCrrectSFX)
      .method("PlayincorrectSFX", &SoundManagerBaaGame1::PlayincorrectSFX)
      .method("PlayMooCowSoundSFX", &SoundManagerBaaGame1::PlayMooCowSoundSFX)
      .method("StopMooCowSoundSFX", &SoundManagerBaaGame1::StopMooCowSoundSFX)
      .method("PlayLetterSound", &SoundManagerBaaGame1::PlayLetterSound)
      .method("PlayEndGameSound", &SoundManagerBaaGame1::PlayEndGameSound)
      .method("PlayParticleGameSound", &SoundManagerBaaGame1::PlayParticleGameSound)
      .method("PlayBengCartoonSound", &SoundManagerBaaGame1::PlayBengCartoonSound)
      .method("HandleOnStopGameChanged", &SoundManagerBaaGame1::HandleOnStopGameChanged);
}

void SoundManagerBaaGame1::on_create() { kits::register_service(Ins, this); }

void SoundManagerBaaGame1::on_first_frame() { StopWithTheGame(); }

// Does nothing without a source on AS. Otherwise the source is stopped as a whole and keeps
// MooCowSound as its assigned clip.
void SoundManagerBaaGame1::StopMooCowSoundSFX() {
  eng::AudioSource* s = AS.get();
  if (!s) return;
  s->set_clip(MooCowSound);
  s->stop();
}
