// The staggered appearance of a pop-up's buttons, behind an optional growing mask.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

class PopUpController : public eng::Component {
  ENG_COMPONENT(PopUpController, eng::Component)
 public:
  std::vector<eng::Handle<eng::Object>> listButtons;
  eng::Handle<eng::Object> mask;

  void describe(eng::FieldBinder& b) override;
  void on_enable() override { hideButtons(); }
  void popUpButtons();
  void hideButtons();
  // Targets of animation events; they have nothing to do.
  void playBgPopupSfx() {}
  void playButtonSmallPopupSfx() {}

  static void reflect(eng::ClassBuilder<PopUpController>& b) {
    b.method("popUpButtons", &PopUpController::popUpButtons)
        .method("hideButtons", &PopUpController::hideButtons)
        .method("playBgPopupSfx", &PopUpController::playBgPopupSfx)
        .method("playButtonSmallPopupSfx", &PopUpController::playButtonSmallPopupSfx);
  }
};
