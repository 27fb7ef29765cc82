/*
 * Adds a first-run log line ahead of the base manager's start and records the letter's screen as
 * seen.
 */
#include "minigames/puzzle/winged_characters/GameManagerSaadGame1.h"

#include "engine/core/log.h"
#include "framework/screens/MinigameHost.h"

void GameManagerSaadGame1::on_first_frame() {
  if (MinigameHost().IsFirstRun(Letter())) eng::log_info("test");
  BaaGame1Manager::on_first_frame();
}

void GameManagerSaadGame1::callBack() {
  MinigameHost().SetScreenSeen(Letter());
}
