// The collect-twelve score keeper of the catch games: what the scene services read of it so far,
// its registration, its stop event and its start-of-play flag. The rest of the game is built on it.
// Registration as every kit scene service: a second live instance stays unregistered, with a warning.
#pragma once

#include "engine/core/event.h"
#include "engine/data/field_binder.h"
#include "engine/scene/component.h"
#include "minigames/kits/hooks/SceneService.h"

class GameManager : public eng::Component {
  ENG_COMPONENT(GameManager, eng::Component)
 public:
  static inline eng::Handle<GameManager> Ins;
  // Raised once with 1 when the game is won.
  eng::Event<int> OnStopGame;
  // Play may begin; the spawners and the basket wait for it.
  bool IsStartedGamePlay = false;

  void describe(eng::FieldBinder& b) override { b.field("IsStartedGamePlay", IsStartedGamePlay); }
  void on_create() override { kits::register_service(Ins, this); }
};
