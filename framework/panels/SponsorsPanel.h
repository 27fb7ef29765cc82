// The sponsors panel, opened from the information panel.
#pragma once

#include "framework/bases/ObjectBase.h"
#include "framework/ui/UIScreenAnimator.h"

// Opens and closes through the animator held in screenAnimator, which on_create looks up.
class SponsorsPanel : public Vennrit::ObjectBase {
  ENG_COMPONENT(SponsorsPanel, Vennrit::ObjectBase)
 public:
  eng::Handle<Vennrit::UIScreenAnimator> screenAnimator;

  void on_create() override;
  void EnableItem() override;
  // Switches the object off directly, without handing the animator to a helper as CloseScreen
  // does.
  void DisableItem() override { object()->set_active(false); }
  void CloseScreen();

  static void reflect(eng::ClassBuilder<SponsorsPanel>& b) {
    b.method("CloseScreen", &SponsorsPanel::CloseScreen);
  }
};
