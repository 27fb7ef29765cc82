// The sliding kit's end relay: it turns the goal into one stop event for other components.
// - Instance is the first instance created; a later one leaves it unchanged.
// - EndGame raises OnStopGame(1) once per relay, however often it is called.
// - Every frame: at the goal (the first time) EndGame, then the scene's character resumes running with
//   a non-kinematic body; once the character is frozen after the goal its body is kinematic.
#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"

class SecondaryMaanager : public eng::Component {
  ENG_COMPONENT(SecondaryMaanager, eng::Component)
 public:
  static inline eng::Handle<SecondaryMaanager> Instance;
  eng::Event<int> OnStopGame;
  // The stop was raised.
  bool isInvoking = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;
  void EndGame();
  static void reflect(eng::ClassBuilder<SecondaryMaanager>& b);
};
