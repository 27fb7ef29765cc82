#include "framework/panels/GameEndScreen.h"

#include "engine/scene/world.h"
#include "framework/GlobalManager.h"

void GameEndScreen::OnReplayClicked() {
  DisableItem();
  eng::world().load_scene(eng::world().active_scene_name());
}

void GameEndScreen::OnHomeClicked() {
  DisableItem();
  if (GlobalManager* g = GlobalManager::Instance()) g->OnHomeBtnClicked();
}

void GameEndScreen::OnNextClicked() {
  DisableItem();
  if (GlobalManager* g = GlobalManager::Instance()) g->ShowEndScreen(false, false, false, true);
}
