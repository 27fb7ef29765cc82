/*
 * Shows and hides the update prompt, pairing a fade with the screen animator's open and close
 * animations. Both animations report to OnAnimationCompleted, whose state decides whether the
 * buttons respond, whether the object stays enabled and what the panels' pop-up flag says. The
 * button handlers return early while clickable is false.
 */
#include "framework/panels/ForceUpdatePopUp.h"

#include "framework/panels/PanelSupport.h"

void ForceUpdatePopUp::reflect(eng::ClassBuilder<ForceUpdatePopUp>& b) {
  b.method("PopIn", &ForceUpdatePopUp::PopIn)
      .method("OnAnimationCompleted", &ForceUpdatePopUp::OnAnimationCompleted)
      .method("OnUpdateClicked", &ForceUpdatePopUp::OnUpdateClicked)
      .method("OnCancelClicked", &ForceUpdatePopUp::OnCancelClicked)
      .method("HidePopUp", &ForceUpdatePopUp::HidePopUp);
}

void ForceUpdatePopUp::on_create() {
  uIScreenAnimator = eng::Handle<Vennrit::UIScreenAnimator>(object()->get_component<Vennrit::UIScreenAnimator>());
}

void ForceUpdatePopUp::PopIn(float speed) {
  (void)speed;
  EnableItem();
  panels::FadeIn(0.4f);
  // The callback holds a handle instead of a bare pointer, because the pop-up may be gone when the
  // animation ends.
  if (Vennrit::UIScreenAnimator* a = uIScreenAnimator.get())
    a->OpenScreen([h = eng::Handle<ForceUpdatePopUp>(this)](bool s) {
      if (ForceUpdatePopUp* p = h.get()) p->OnAnimationCompleted(s);
    });
}

void ForceUpdatePopUp::OnAnimationCompleted(bool state) {
  clickable = state;
  if (!state) DisableItem();
  panels::SetPopUpActive(state);
}

void ForceUpdatePopUp::Close() {
  panels::FadeOut(0.4f);
  if (Vennrit::UIScreenAnimator* a = uIScreenAnimator.get())
    a->CloseScreen([h = eng::Handle<ForceUpdatePopUp>(this)](bool s) {
      if (ForceUpdatePopUp* p = h.get()) p->OnAnimationCompleted(s);
    });
}

void ForceUpdatePopUp::OnUpdateClicked() {
  if (!clickable) return;
  Close();
  // The store page is requested straight after closing begins, without waiting for the animation.
  panels::OpenStorePage();
}

void ForceUpdatePopUp::OnCancelClicked() {
  if (!clickable) return;
  Close();
}
