/*
 * Gives an answer object its sound, particle and colour feedback. The first frame caches the audio
 * source that PlaySoundAnswer depends on, so an earlier call only logs.
 */
#include "minigames/kits/effects/AnswerType.h"

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"

void AnswerType::describe(eng::FieldBinder& b) {
  b.field("type", type);
  b.field("SoundAnswer", SoundAnswer);
  b.field("SoundPick", SoundPick);
  b.field("ChangeColor", ChangeColor);
  b.field("color", color);
  b.field("PS", PS);
}

void AnswerType::on_first_frame() {
  AS = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  if (!ChangeColor) return;
  if (auto* sprite = object()->get_component<eng::SpriteRenderer>()) sprite->color = color;
}

void AnswerType::PlaySoundAnswer() {
  eng::log_info("PlaySoundAnswer");
  eng::AudioSource* s = AS.get();
  // Leaves before the particles as well: without an audio source, they play only through a direct
  // PlayParticleAnswer call.
  if (!s) return;
  eng::log_info("PlaySoundAnswer");
  if (SoundAnswer) {
    eng::log_info("PlaySoundAnswer");
    s->set_clip(SoundAnswer);
    s->play();
    eng::log_info("PlaySoundAnswer");
  }
  // A one-shot leaves the source's clip alone, so it can sound over the answer clip started above.
  if (SoundPick) s->play_one_shot(SoundPick);
  PlayParticleAnswer();
}

void AnswerType::PlayParticleAnswer() {
  if (eng::ParticleSystem* p = PS.get()) p->play();
}

void AnswerType::reflect(eng::ClassBuilder<AnswerType>& b) {
  b.method("PlaySoundAnswer", &AnswerType::PlaySoundAnswer)
      .method("PlayParticleAnswer", &AnswerType::PlayParticleAnswer)
      .method("PlaySoundPick", &AnswerType::PlaySoundPick);
}
