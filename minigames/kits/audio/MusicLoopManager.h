// The looping music of a minigame scene.
// - MusicLoopManager plays and stops the audio source on its own object (nothing without one).
// - DelayMusic plays and stops `Music`, bound in the scene; `Ins()` is the registered instance,
//   found by a search of the scene while none is registered.
#pragma once

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "minigames/kits/hooks/EndOnce.h"

class MusicLoopManager : public eng::Component, public kits::ILoopingMusic {
  ENG_COMPONENT(MusicLoopManager, eng::Component)
 public:
  void PlayMusic();
  void StopMusic() override;
  static void reflect(eng::ClassBuilder<MusicLoopManager>& b) {
    b.method("PlayMusic", &MusicLoopManager::PlayMusic).method("StopMusic", &MusicLoopManager::StopMusic);
  }
};

class DelayMusic : public eng::Component {
  ENG_COMPONENT(DelayMusic, eng::Component)
 public:
  eng::Handle<eng::AudioSource> Music;
  static DelayMusic* Ins();

  void describe(eng::FieldBinder& b) override { b.field("Music", Music); }
  void playMusic();
  void StopMusic();
  static void reflect(eng::ClassBuilder<DelayMusic>& b) {
    b.method("playMusic", &DelayMusic::playMusic).method("StopMusic", &DelayMusic::StopMusic);
  }

 private:
  static inline eng::Handle<DelayMusic> ins_;
};
