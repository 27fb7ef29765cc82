// Named clips played with a little random variation.
// - First frame: entry i gets a child object "Sound_<i>_<name>" with its own audio source holding
//   the entry's clip and loop flag, not playing.
// - PlaySound / StopSound act on the first entry whose name matches exactly; no match does nothing.
// - Sound.Play: volume = volume x (1 + r1), pitch = pitch x (1 + r2), r1 and r2 uniform in
//   +-randomVolume/2 and +-randomPitch/2 from the seeded random service; it starts unless already
//   playing (the new volume and pitch apply at once either way).
// - A second live GameAudioManager logs "More than one AudioManager in the scene." and stays an
//   ordinary object; Instance keeps the first.
// - An entry without a clip is bad scene data: one warning with the manager's path and the entry,
//   and the entry gets no source (playing it does nothing).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

struct Sound {
  std::string name;
  std::shared_ptr<eng::AudioClip> clip;
  float volume = 0.7f;
  float pitch = 1.0f;
  float randomVolume = 0.1f;
  float randomPitch = 0.1f;
  bool Isloop = false;
  eng::Handle<eng::AudioSource> source;

  void describe(eng::FieldBinder& b);
  void SetSource(eng::AudioSource* s);
  void Play();
  void Stop();
};

class GameAudioManager : public eng::Component {
  ENG_COMPONENT(GameAudioManager, eng::Component)
 public:
  static inline eng::Handle<GameAudioManager> Instance;
  std::vector<Sound> sounds;

  void describe(eng::FieldBinder& b) override { b.field("sounds", sounds); }
  void on_create() override;
  void on_first_frame() override;
  void PlaySound(const std::string& name);
  void StopSound(const std::string& name);
  static void reflect(eng::ClassBuilder<GameAudioManager>& b) {
    b.method("PlaySound", &GameAudioManager::PlaySound).method("StopSound", &GameAudioManager::StopSound);
  }

 private:
  Sound* find(const std::string& name);
};
