// An end-of-game button bar: replay, home, next; each press first hides the bar.
#pragma once

#include "framework/bases/ObjectBase.h"

class GameEndScreen : public Vennrit::ObjectBase {
  ENG_COMPONENT(GameEndScreen, Vennrit::ObjectBase)
 public:
  // Reloads the active scene by its name.
  void OnReplayClicked();
  void OnHomeClicked();
  void OnNextClicked();

  static void reflect(eng::ClassBuilder<GameEndScreen>& b) {
    b.method("OnReplayClicked", &GameEndScreen::OnReplayClicked)
        .method("OnHomeClicked", &GameEndScreen::OnHomeClicked)
        .method("OnNextClicked", &GameEndScreen::OnNextClicked);
  }
};
