// The tap-to-fly game manager: what the scene services read of it so far, its registration (a
// second live instance is ignored, silently) and its stop event.
#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "minigames/kits/hooks/SceneService.h"

class Game1ManagerFaa : public eng::Component {
  ENG_COMPONENT(Game1ManagerFaa, eng::Component)
 public:
  static inline eng::Handle<Game1ManagerFaa> Instance;
  // Raised once with 1 when the game is won.
  eng::Event<int> OnStopGame;

  void on_create() override { kits::register_service(Instance, this, kits::Duplicate::Quiet); }
};
