// The one registration rule of the kits' scene services (SoundManager.Ins, EventStartGame.Ins,
// ParticleManager.Ins, CameraShake.Ins, GameManager.Ins ...).
// - The static is a weak handle: an instance destroyed with its scene reads as absent, so the
//   next scene's instance registers itself.
// - A component registers when it is created and no live instance is registered.
// - A second live instance leaves the registration unchanged and stays an ordinary object of its
//   scene: with Duplicate::Warn one warning names the class and the object; Duplicate::Quiet says
//   nothing (the caller logs its own message or ignores it).
// Our choice: duplicates are never carried into later scenes (a carried copy would travel
// unregistered, with its sources, into every following scene).
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"

namespace kits {

enum class Duplicate { Warn, Quiet };

// True when `self` is (now) the registered instance.
template <class T>
bool register_service(eng::Handle<T>& slot, T* self, Duplicate dup = Duplicate::Warn) {
  T* current = slot.get();
  if (current == self) return true;
  if (current) {
    if (dup == Duplicate::Warn)
      eng::log_warning(std::string("More than one ") + T::kTypeName + " in the scene: " + self->path() +
                       " stays unregistered");
    return false;
  }
  slot = eng::Handle<T>(self);
  return true;
}

// For the services cleared when their registered instance is disabled.
template <class T>
void release_service(eng::Handle<T>& slot, T* self) {
  if (slot.get_existing() == self) slot.reset();
}

}  // namespace kits
