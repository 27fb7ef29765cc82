// The start button of a letter-sequence scene that waits for a press: once the scene's manager has
// finished its instruction, onClickEvent sets "HideButton" on the button's own state machine, raises
// clickEvent and destroys the button 1 s later. Presses before that do nothing.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event_list.h"

class Shared_StartButton : public eng::Component {
  ENG_COMPONENT(Shared_StartButton, eng::Component)
 public:
  eng::EventList clickEvent;

  void describe(eng::FieldBinder& b) override;
  void onClickEvent();
  static void reflect(eng::ClassBuilder<Shared_StartButton>& b) {
    b.method("onClickEvent", &Shared_StartButton::onClickEvent);
  }
};
