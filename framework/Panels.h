// The hub's pop-up panels and persistent helpers, as far as the hub reaches them. Each panel is
// created from its packaged resource under the pop-up holder on first use and shown with EnableItem.
#pragma once

#include "framework/DatabaseController.h"
#include "framework/bases/ObjectBase.h"
#include "framework/panels/ForceUpdatePopUp.h"
#include "framework/panels/InfoPanel.h"
#include "framework/panels/ParentsOnlyQuestion.h"
#include "framework/panels/RuntimePopUpsHolder.h"
#include "framework/panels/SponsorsPanel.h"

// A pop-up panel: shown with EnableItem; ClosePanel hides it and clears the hub's pop-up flag.
class PopUpPanel : public Vennrit::ObjectBase {
  ENG_COMPONENT(PopUpPanel, Vennrit::ObjectBase)
 public:
  virtual void ClosePanel();
  static void reflect(eng::ClassBuilder<PopUpPanel>& b) { b.method("ClosePanel", &PopUpPanel::ClosePanel); }
};

class RegistrationPanel : public PopUpPanel {
  ENG_COMPONENT(RegistrationPanel, PopUpPanel)
};
