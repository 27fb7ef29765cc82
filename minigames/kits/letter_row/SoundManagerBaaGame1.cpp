#include "minigames/kits/letter_row/SoundManagerBaaGame1.h"

#include "minigames/kits/hooks/SceneService.h"
#include "minigames/kits/letter_row/BaaGame1Manager.h"

void SoundManagerBaaGame1::describe(eng::FieldBinder& b) {
  b.field("ASBackeGroundMusic", ASBackeGroundMusic);
  b.field("AS", AS);
  b.field("CrrectSFX", CrrectSFX);
  b.field("InCrrectSFX", InCrrectSFX);
  b.field("letterSound", letterSound);
  b.field("EndGameSound", EndGameSound);
  b.field("ParticleGameSound", ParticleGameSound);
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

void SoundManagerBaaGame1::on_first_frame() {
  if (BaaGame1Manager* m = BaaGame1Manager::Ins.get()) {
    stopToken_ = m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
    subscribed_ = true;
  }
}

void SoundManagerBaaGame1::on_destroy() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (BaaGame1Manager* m = BaaGame1Manager::Ins.get()) m->OnStopGame.remove(stopToken_);
}

void SoundManagerBaaGame1::OneShot(const std::shared_ptr<eng::AudioClip>& c, float scale) {
  if (eng::AudioSource* s = AS.get(); s && c) s->play_one_shot(c, scale);
}

void SoundManagerBaaGame1::StopMooCowSoundSFX() {
  eng::AudioSource* s = AS.get();
  if (!s) return;
  s->set_clip(MooCowSound);
  s->stop();
}

void SoundManagerBaaGame1::HandleOnStopGameChanged(int) {
  if (eng::AudioSource* m = ASBackeGroundMusic.get()) m->stop();
}
