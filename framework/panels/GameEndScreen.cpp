/*
 * Answers the bar's three presses: replay reloads the scene directly, while home and next are
 * handed to the hub to carry out.
 */
#include "framework/panels/GameEndScreen.h"

#include "engine/scene/world.h"
#include "framework/screens/FrameworkHost.h"

void GameEndScreen::OnReplayClicked() {
  DisableItem();
  eng::world().load_scene(eng::world().active_scene_name());
}

void GameEndScreen::OnHomeClicked() {
  DisableItem();
  FrameworkHost().OnHomeBtnClicked();
}

void GameEndScreen::OnNextClicked() {
  DisableItem();
  FrameworkHost().ShowEndScreen(false, false, false, true);
}
