// The draggable catcher of the catch games: it slides sideways with the finger, at its starting
// height, only while play is open and until the game stops.
// - A press anywhere on the screen sets mouseDown, a release anywhere clears it (the basket's own
//   press and release do the same while canDrag); a release never sends it home.
// - While mouseDown, FollowMouse moves it to the finger only when the finger's world x lies strictly
//   between the screen's left and right edges; then the local position is pinned to
//   (x, startPosY, 0).
// - Frozen before GameManager.IsStartedGamePlay and after GameManager.OnStopGame.
// Our choice (a mend): without a registered GameManager the basket never moves (one warning naming it).
#pragma once

#include "framework/bases/DraggableItem.h"

class Basket : public Vennrit::DraggableItem {
  ENG_COMPONENT(Basket, Vennrit::DraggableItem)
 public:
  float startPosY = 0.0f;
  bool AllowMoveBasket = true;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void update() override;
  void FollowMouse() override;
  void on_pointer_press() override;
  void on_pointer_release() override;
  void HandleOnStopGameChanged(int) { AllowMoveBasket = false; }
  static void reflect(eng::ClassBuilder<Basket>& b) {
    b.method("HandleOnStopGameChanged", &Basket::HandleOnStopGameChanged);
  }
};
