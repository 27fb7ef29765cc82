/*
 * Opens and closes the panel through the shared helpers and sends its buttons on to the hub or the
 * store page. The ways out differ in what they leave behind: CloseScreen clears the dim and the
 * pop-up flag, while the two buttons that call the hub leave the flag as it is.
 */
#include "framework/panels/InfoPanel.h"

#include "engine/scene/field_binder.h"
#include "framework/PermanentPrefsController.h"
#include "framework/panels/PanelSupport.h"
#include "framework/screens/FrameworkHost.h"


void InfoPanel::describe(eng::FieldBinder& b) { b.field("RegisterAccount", RegisterAccount); }

void InfoPanel::reflect(eng::ClassBuilder<InfoPanel>& b) {
  b.method("CloseScreen", &InfoPanel::CloseScreen)
      .method("OnCreateAccountSelected", &InfoPanel::OnCreateAccountSelected)
      .method("OnSponsersButtonClicked", &InfoPanel::OnSponsersButtonClicked)
      .method("OnRateAppSelected", &InfoPanel::OnRateAppSelected);
}

void InfoPanel::on_create() { panels::FindAnimator(this, screenAnimator); }

void InfoPanel::EnableItem() {
  panels::Open(this, screenAnimator);
  // Read at each opening, so a registration made since the last one counts.
  if (eng::Button* b = RegisterAccount.get()) b->interactable = !PermanentPrefsController::UserInfo::IsUserRegistered();
}

void InfoPanel::CloseScreen() { panels::CloseAndClear(this, screenAnimator); }

void InfoPanel::OnCreateAccountSelected() {
  // The dim is not faded out here, and the hub is called without waiting for the animation.
  panels::CloseWith(this, screenAnimator, [](InfoPanel& p) { p.DisableItem(); });
  FrameworkHost().OnCreateAccountClicked();
}

void InfoPanel::OnSponsersButtonClicked() {
  panels::FadeOut(0.3f);
  if (Vennrit::UIScreenAnimator* a = screenAnimator.get()) a->CloseScreen({});
  FrameworkHost().OpenSponsorsPopUp();
}

void InfoPanel::OnRateAppSelected() {
  CloseScreen();
  panels::OpenStorePage();
}
