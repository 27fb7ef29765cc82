// The scene's start signal, on which spawners wait.
// - StartPlay raises OnStartPlay(1) when it has subscribers; a subscriber added later waits for
//   the next raise. With `startPlay` set it is raised on the first frame.
// - Registration: the kit scene-service rule.
// - Subscribers added with an owner are skipped once that owner is destroyed.
#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "minigames/kits/hooks/SceneService.h"

class EventStartGame : public eng::Component {
  ENG_COMPONENT(EventStartGame, eng::Component)
 public:
  static inline eng::Handle<EventStartGame> Ins;
  eng::Event<int> OnStartPlay;
  bool startPlay = false;

  void describe(eng::FieldBinder& b) override { b.field("startPlay", startPlay); }
  void on_create() override { kits::register_service(Ins, this); }
  void on_first_frame() override {
    if (startPlay) StartPlay();
  }
  void StartPlay() {
    if (!OnStartPlay.empty()) OnStartPlay.raise(1);
  }
  static void reflect(eng::ClassBuilder<EventStartGame>& b) { b.method("StartPlay", &EventStartGame::StartPlay); }
};
