// The information panel behind the parents' gate: create an account, the sponsors, rate the app.
#pragma once

#include "engine/ui/selectable.h"
#include "framework/bases/ObjectBase.h"
#include "framework/ui/UIScreenAnimator.h"

class InfoPanel : public Vennrit::ObjectBase {
  ENG_COMPONENT(InfoPanel, Vennrit::ObjectBase)
 public:
  eng::Handle<Vennrit::UIScreenAnimator> screenAnimator;
  eng::Handle<eng::Button> RegisterAccount;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  // Opens; a registered parent cannot press create-account.
  void EnableItem() override;
  void CloseScreen();
  void OnCreateAccountSelected();
  // Closes without deactivating (the sponsors panel opens over it).
  void OnSponsersButtonClicked();
  void OnRateAppSelected();

  static void reflect(eng::ClassBuilder<InfoPanel>& b);
};
