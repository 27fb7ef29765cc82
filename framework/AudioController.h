// The app-wide sound switches, both on for the whole run. The animators and the phonics activity
// consult them before playing a sound.
#pragma once

#include "engine/core/event.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "framework/bases/ObjectBase.h"

class AudioController : public Vennrit::ObjectBase {
  ENG_COMPONENT(AudioController, Vennrit::ObjectBase)
 public:
  bool sfxState = true;
  bool musicState = true;

  // A handle, so an instance destroyed with its scene counts as unset and the next one is found.
  static inline eng::Handle<AudioController> _instance;
  static inline eng::Event<bool> SfxStateChanged;
  static inline eng::Event<bool> MusicStateChanged;

  static AudioController* Instance() {
    if (AudioController* a = _instance.get()) return a;
    eng::World* w = eng::World::current();
    if (!w) return nullptr;
    _instance = eng::Handle<AudioController>(w->find_first<AudioController>(true));
    return _instance.get();
  }

  void describe(eng::FieldBinder& b) override {
    Super::describe(b);
    b.field("sfxState", sfxState);
    b.field("musicState", musicState);
  }
  void SetSfxState(bool state) {
    sfxState = state;
    SfxStateChanged.raise(state);
  }
  void SetMusicState(bool state) {
    musicState = state;
    MusicStateChanged.raise(state);
  }
  bool GetSfxState() const { return sfxState; }
  bool GetMusicState() const { return musicState; }
  // Effects play unless a controller exists and has them switched off.
  static bool SfxOn() {
    AudioController* a = Instance();
    return !a || a->sfxState;
  }

  static void reflect(eng::ClassBuilder<AudioController>& b) {
    b.method("SetSfxState", &AudioController::SetSfxState).method("SetMusicState", &AudioController::SetMusicState);
  }
};
