/*
 * Starts and stops a scene's music, either on the source beside the component or on one bound in
 * the scene.
 */
#include "minigames/kits/audio/MusicLoopManager.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/kits/audio/SoundManager.h"

void MusicLoopManager::PlayMusic() {
  if (eng::AudioSource* s = object()->get_component<eng::AudioSource>()) s->play();
}

void MusicLoopManager::StopMusic() {
  if (eng::AudioSource* s = object()->get_component<eng::AudioSource>()) s->stop();
}

DelayMusic* DelayMusic::Ins() {
  if (DelayMusic* d = ins_.get()) return d;
  eng::World* w = eng::World::current();
  if (!w) return nullptr;
  // A search that finds nothing leaves the handle empty, so the next call searches again and
  // callers must expect null.
  ins_ = eng::Handle<DelayMusic>(w->find_first<DelayMusic>(true));
  return ins_.get();
}

void DelayMusic::playMusic() {
  if (eng::AudioSource* s = Music.get()) s->play();
}

void DelayMusic::StopMusic() { kits::stop_source(Music); }
