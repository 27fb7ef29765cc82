// The tap answer handler of a cow in the cow mouths' row.
// - SelectCow.OnClicked: the moo stops; a right cow scores, sends a trail from its position
//   (2.35 s), dances once, is selected and plays the correct then the letter sound; a wrong one
//   reacts, plays the wrong sound, reports OnIncorrect(1) and shows the wrong particle at its mouth.
//   Then the letter goes and Box switches off until the next opening.
// Our choice: a tap also ends the opening's remaining mouth steps, so a tap before the mouth is
// fully open is answered like any other (see ControlCowsAnimationBaaGame1).
#pragma once

#include "engine/scene/component.h"
#include "framework/bases/ClickableItem.h"
#include "minigames/kits/cow/CowBaaGame.h"

class SelectCow : public ClickableItem {
  ENG_COMPONENT(SelectCow, ClickableItem)
 public:
  eng::Handle<CowBaaGame> ThisCow;
  void on_first_frame() override;
  void OnClicked() override;
};
