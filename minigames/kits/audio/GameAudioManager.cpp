/*
 * Gives each named entry that has a clip its own audio source on the first frame, then plays and
 * stops entries by name. PlaySound and StopSound look the entry up with find and hand over to
 * Sound, which does nothing until SetSource has given it a source. A call made before the
 * manager's first frame is therefore silent.
 */
#include "minigames/kits/audio/GameAudioManager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/kits/hooks/SceneService.h"

void Sound::describe(eng::FieldBinder& b) {
  b.field("name", name);
  b.field("clip", clip);
  b.field("volume", volume);
  b.field("pitch", pitch);
  b.field("randomVolume", randomVolume);
  b.field("randomPitch", randomPitch);
  b.field("Isloop", Isloop);
}

void Sound::SetSource(eng::AudioSource* s) {
  // Stored ahead of the null test, so passing null also detaches the entry from an earlier source.
  source = eng::Handle<eng::AudioSource>(s);
  if (!s) return;
  s->set_play_on_awake(false);
  s->set_clip(clip);
  s->set_loop(Isloop);
}

void Sound::Play() {
  eng::AudioSource* s = source.get();
  if (!s) return;
  // With the defaults, randomVolume 0.1 keeps r1 within 0.05 of zero, so a volume of 0.7 lands
  // between 0.665 and 0.735.
  const float r1 = eng::random().range_float(-randomVolume / 2.0f, randomVolume / 2.0f);
  const float r2 = eng::random().range_float(-randomPitch / 2.0f, randomPitch / 2.0f);
  s->set_volume(volume * (1.0f + r1));
  s->set_pitch(pitch * (1.0f + r2));
  if (!s->is_playing()) s->play();
}

void Sound::Stop() {
  if (eng::AudioSource* s = source.get(); s && s->is_playing()) s->stop();
}

void GameAudioManager::on_create() {
  if (!kits::register_service(Instance, this, kits::Duplicate::Quiet)) eng::log_warning("More than one AudioManager in the scene.");
}

void GameAudioManager::on_first_frame() {
  eng::World* w = eng::World::current();
  for (size_t i = 0; i < sounds.size(); ++i) {
    // Taken by reference because SetSource stores the handle in the entry; on a copy it would be
    // lost.
    Sound& s = sounds[i];
    if (!s.clip) {
      eng::log_warning(path() + ": GameAudioManager.sounds[" + std::to_string(i) + "] \"" + s.name +
                       "\" has no clip; it is skipped");
      continue;
    }
    eng::Object* o = w->create_object("Sound_" + std::to_string(i) + "_" + s.name, &transform());
    s.SetSource(o->add_component<eng::AudioSource>());
  }
}

Sound* GameAudioManager::find(const std::string& name) {
  for (Sound& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

void GameAudioManager::PlaySound(const std::string& name) {
  if (Sound* s = find(name)) s->Play();
}

void GameAudioManager::StopSound(const std::string& name) {
  if (Sound* s = find(name)) s->Stop();
}
