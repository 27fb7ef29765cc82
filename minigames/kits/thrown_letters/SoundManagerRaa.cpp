/*
 * Extends the shared scene sounds with a basket-hit clip, puts the player in Ins on creation and
 * ties it to the end of the game at the first frame.
 */
#include "minigames/kits/thrown_letters/SoundManagerRaa.h"

#include "minigames/kits/hooks/SceneService.h"

void SoundManagerRaa::describe(eng::FieldBinder& b) {
  // The base class binds its own fields first; without this call the inherited clips would not be
  // bound here.
  Super::describe(b);
  b.field("HitBasketGameSound", HitBasketGameSound);
}

void SoundManagerRaa::reflect(eng::ClassBuilder<SoundManagerRaa>& b) {
  b.method("PlayCrrectSFX", &SoundManagerRaa::PlayCrrectSFX)
      .method("PlayincorrectSFX", &SoundManagerRaa::PlayincorrectSFX)
      .method("PlayLetterSound", &SoundManagerRaa::PlayLetterSound)
      .method("PlayEndGameSound", &SoundManagerRaa::PlayEndGameSound)
      .method("PlayParticleGameSound", &SoundManagerRaa::PlayParticleGameSound)
      .method("PlayHitBasketGameSound", &SoundManagerRaa::PlayHitBasketGameSound)
      .method("HandleOnStopGameChanged", &SoundManagerRaa::HandleOnStopGameChanged);
}

void SoundManagerRaa::on_create() { kits::register_service(Ins, this); }

void SoundManagerRaa::on_first_frame() { StopWithTheGame(); }
