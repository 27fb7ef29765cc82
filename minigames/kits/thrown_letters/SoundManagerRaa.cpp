#include "minigames/kits/thrown_letters/SoundManagerRaa.h"

#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/hooks/Neighbours.h"
#include "minigames/kits/hooks/SceneService.h"

void SoundManagerRaa::describe(eng::FieldBinder& b) {
  b.field("ASBackeGroundMusic", ASBackeGroundMusic);
  b.field("AS", AS);
  b.field("CrrectSFX", CrrectSFX);
  b.field("InCrrectSFX", InCrrectSFX);
  b.field("letterSound", letterSound);
  b.field("EndGameSound", EndGameSound);
  b.field("ParticleGameSound", ParticleGameSound);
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

void SoundManagerRaa::on_first_frame() {
  if (kits::RaaGameManager* m = kits::RaaGameManager::Ins.get())
    m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
}

void SoundManagerRaa::PlayCrrectSFX() { kits::play_one_shot(AS, CrrectSFX); }
void SoundManagerRaa::PlayincorrectSFX() { kits::play_one_shot(AS, InCrrectSFX); }
void SoundManagerRaa::PlayLetterSound() { kits::play_one_shot(AS, letterSound); }
void SoundManagerRaa::PlayEndGameSound() { kits::play_one_shot(AS, EndGameSound); }
void SoundManagerRaa::PlayParticleGameSound() { kits::play_one_shot(AS, ParticleGameSound); }
void SoundManagerRaa::PlayHitBasketGameSound() { kits::play_one_shot(AS, HitBasketGameSound); }
void SoundManagerRaa::HandleOnStopGameChanged(int) { kits::stop_source(ASBackeGroundMusic); }
