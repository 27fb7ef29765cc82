/*
 * Plays effect clips as one-shots and silences the music when a game stops, for two managers with
 * different clip sets. The Play methods pass their clip to OneShot, which adds AS and calls
 * kits::play_one_shot, where the checks for a missing source or clip sit. Each manager registers
 * itself at creation and joins the game-stopped event on its first frame, which later runs
 * HandleOnStopGameChanged.
 */
#include "minigames/kits/audio/SoundManager.h"

#include "engine/scene/object.h"
#include "minigames/kits/hooks/GameStopped.h"
#include "minigames/kits/hooks/SceneService.h"

namespace kits {
void play_one_shot(const eng::Handle<eng::AudioSource>& source, const std::shared_ptr<eng::AudioClip>& clip,
                   float scale) {
  // The handle is resolved once, so the pointer tested is the one used. Both OneShot methods rely
  // on these tests and make none of their own.
  if (eng::AudioSource* s = source.get(); s && clip) s->play_one_shot(clip, scale);
}
void stop_source(const eng::Handle<eng::AudioSource>& source) {
  if (eng::AudioSource* s = source.get()) s->stop();
}
}  // namespace kits

void SoundManager::describe(eng::FieldBinder& b) {
  b.field("AS", AS);
  b.field("ASBackeGroundMusic", ASBackeGroundMusic);
  b.field("RaccoonSnore", RaccoonSnore);
  b.field("CrrectSFX", CrrectSFX);
  b.field("InCrrectSFX", InCrrectSFX);
  b.field("letterSound", letterSound);
  b.field("EndGameSound", EndGameSound);
  b.field("ParticleGameSound", ParticleGameSound);
  b.field("HitBasketGameSound", HitBasketGameSound);
  b.field("PopBubbleGameSound", PopBubbleGameSound);
  b.field("Sound1", Sound1);
  b.field("Sound2", Sound2);
  b.field("Sound3", Sound3);
  b.field("Sound4", Sound4);
  b.field("SilentInEnd", SilentInEnd);
}

void SoundManager::on_create() { kits::register_service(Ins, this); }

void SoundManager::on_first_frame() {
  // The join does not depend on registration: a second manager that stayed unregistered still
  // silences its own sources.
  kits::GameStopped::Join(*this, [this](int v) { HandleOnStopGameChanged(v); });
}

void SoundManager::OneShot(const std::shared_ptr<eng::AudioClip>& clip) { kits::play_one_shot(AS, clip); }
// The effects share one source, so they cannot be stopped singly: after PlaySound1 and PlaySound2,
// StopSound1 cuts both.
void SoundManager::StopAS() { kits::stop_source(AS); }
void SoundManager::StopASBackeGroundMusic() { kits::stop_source(ASBackeGroundMusic); }

void SoundManager::HandleOnStopGameChanged(int) {
  kits::stop_source(ASBackeGroundMusic);
  kits::stop_source(RaccoonSnore);
  // Covers the sources on this object only, so an AS bound to a source on another object keeps
  // sounding even with SilentInEnd.
  if (SilentInEnd)
    for (eng::AudioSource* s : object()->get_components<eng::AudioSource>()) s->stop();
}

void SoundManager::reflect(eng::ClassBuilder<SoundManager>& b) {
  b.method("PlayCrrectSFX", &SoundManager::PlayCrrectSFX)
      .method("PlayincorrectSFX", &SoundManager::PlayincorrectSFX)
      .method("PlayLetterSound", &SoundManager::PlayLetterSound)
      .method("PlayEndGameSound", &SoundManager::PlayEndGameSound)
      .method("PlayParticleGameSound", &SoundManager::PlayParticleGameSound)
      .method("PlayHitBasketGameSound", &SoundManager::PlayHitBasketGameSound)
      .method("PlayPopBubbleGameSound", &SoundManager::PlayPopBubbleGameSound)
      .method("PlaySound1", &SoundManager::PlaySound1)
      .method("PlaySound2", &SoundManager::PlaySound2)
      .method("PlaySound3", &SoundManager::PlaySound3)
      .method("StopSound1", &SoundManager::StopSound1)
      .method("StopSound2", &SoundManager::StopSound2)
      .method("StopSound3", &SoundManager::StopSound3)
      .method("StopASBackeGroundMusic", &SoundManager::StopASBackeGroundMusic)
      .method("HandleOnStopGameChanged", &SoundManager::HandleOnStopGameChanged);
}

void SoundManagerFaaGame1::describe(eng::FieldBinder& b) {
  b.field("AS", AS);
  b.field("ASBackeGroundMusic", ASBackeGroundMusic);
  // These two names are spelled differently from SoundManager's CrrectSFX and InCrrectSFX, so
  // scene data written for one class does not fill them in the other.
  b.field("CorrectSFX", CorrectSFX);
  b.field("InCorrectSFX", InCorrectSFX);
  b.field("letterSound", letterSound);
  b.field("EndGameSound", EndGameSound);
  b.field("ParticleGameSound", ParticleGameSound);
  b.field("HitTapGameSound", HitTapGameSound);
  b.field("PopBubbleGameSound", PopBubbleGameSound);
}

// Ins here is a separate static from SoundManager's, so one manager of each class can be
// registered at the same time.
void SoundManagerFaaGame1::on_create() { kits::register_service(Ins, this); }

void SoundManagerFaaGame1::on_first_frame() {
  kits::GameStopped::Join(*this, [this](int v) { HandleOnStopGameChanged(v); });
}

void SoundManagerFaaGame1::OneShot(const std::shared_ptr<eng::AudioClip>& clip) { kits::play_one_shot(AS, clip); }
// AS is left alone, so an effect begun just before the end can ring out, unless both handles name
// the same source.
void SoundManagerFaaGame1::HandleOnStopGameChanged(int) { kits::stop_source(ASBackeGroundMusic); }

void SoundManagerFaaGame1::reflect(eng::ClassBuilder<SoundManagerFaaGame1>& b) {
  b.method("PlayCorrectSFX", &SoundManagerFaaGame1::PlayCorrectSFX)
      .method("PlayincorrectSFX", &SoundManagerFaaGame1::PlayincorrectSFX)
      .method("PlayLetterSound", &SoundManagerFaaGame1::PlayLetterSound)
      .method("PlayEndGameSound", &SoundManagerFaaGame1::PlayEndGameSound)
      .method("PlayParticleGameSound", &SoundManagerFaaGame1::PlayParticleGameSound)
      .method("PlayHitTapGameSound", &SoundManagerFaaGame1::PlayHitTapGameSound)
      .method("PlayPopBubbleGameSound", &SoundManagerFaaGame1::PlayPopBubbleGameSound)
      .method("HandleOnStopGameChanged", &SoundManagerFaaGame1::HandleOnStopGameChanged);
}
