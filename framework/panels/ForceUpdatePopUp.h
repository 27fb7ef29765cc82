// The update pop-up, a child of the persistent root kept hidden until the hub opens it from the
// main menu. Its buttons answer only from the end of the open animation to the end of the close.
#pragma once

#include "framework/bases/ObjectBase.h"
#include "framework/ui/UIScreenAnimator.h"

class ForceUpdatePopUp : public Vennrit::ObjectBase {
  ENG_COMPONENT(ForceUpdatePopUp, Vennrit::ObjectBase)
 public:
  eng::Handle<Vennrit::UIScreenAnimator> uIScreenAnimator;
  bool clickable = false;

  void on_create() override;
  // `speed` has no effect: the dim fades in over 0.4 s, the animator's own speed opens the box.
  void PopIn(float speed);
  void OnAnimationCompleted(bool state);
  // Opens the store page at the press, then closes like cancel.
  void OnUpdateClicked();
  void OnCancelClicked();
  void HidePopUp() { DisableItem(); }

  static void reflect(eng::ClassBuilder<ForceUpdatePopUp>& b);

 private:
  void Close();
};
