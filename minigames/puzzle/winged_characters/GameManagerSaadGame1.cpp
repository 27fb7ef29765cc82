#include "minigames/puzzle/winged_characters/GameManagerSaadGame1.h"

#include "engine/core/log.h"
#include "framework/GlobalManager.h"

void GameManagerSaadGame1::on_first_frame() {
  GlobalManager* g = GlobalManager::Instance();
  if (g && g->IsFirstRun(Letter())) eng::log_info("test");
  BaaGame1Manager::on_first_frame();
}

void GameManagerSaadGame1::callBack() {
  if (GlobalManager* g = GlobalManager::Instance()) g->SetScreenSeen(Letter());
}
