// The scene's "game stopped" event: what ends with a game (the scene's sound players stop its music,
// a spawner of another kit stops) hears it here, never through a game manager named in the kits.
// - A game manager takes part while it is its class's registered instance: register_game and
//   release_game are the kit service rule (register_service, release_service) that also enter it
//   and close it to new listeners. At its win it raises the event with 1, right after its own
//   OnStopGame (which its own pieces hear).
// - A listener joins with Join, bound to itself, and hears the managers taking part at that moment:
//   one registered later is never heard (a scene whose manager comes after its sound player never
//   stops the music through it); one released later is still heard, as a subscription to its own
//   event would be.
// - A listener destroyed is skipped and dropped; a raise calls the listeners joined before it starts.
#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "minigames/kits/hooks/SceneService.h"

namespace kits {

class GameStopped {
 public:
  static void Enter(const eng::Component& manager);
  // Listeners joining from now on do not hear it; those joined still do.
  static void Close(const eng::Component& manager);
  static void Raise(const eng::Component& manager, int value);
  static void Join(const eng::Component& listener, std::function<void(int)> handler);
};

template <class T>
bool register_game(eng::Handle<T>& slot, T* self, Duplicate dup = Duplicate::Warn) {
  if (!register_service(slot, self, dup)) return false;
  GameStopped::Enter(*self);
  return true;
}

template <class T>
void release_game(eng::Handle<T>& slot, T* self) {
  if (slot.get_existing() == self) GameStopped::Close(*self);
  release_service(slot, self);
}

}  // namespace kits
