/*
 * Makes the ten island-map component classes known to the registry, so that scene data can create
 * them. A new component of the map needs its own line in the function below, and its header here,
 * before scene data can use it.
 */
#include "lessons/menu/Register.h"

#include "engine/scene/registry.h"
#include "lessons/menu/FloatingMonster.h"
#include "lessons/menu/IslandClick.h"
#include "lessons/menu/IslandElement.h"
#include "lessons/menu/Letter.h"
#include "lessons/menu/LetterIsland.h"
#include "lessons/menu/LetterMenuManager.h"
#include "lessons/menu/MainMenuCamera.h"
#include "lessons/menu/MainMenuSkyElements.h"
#include "lessons/menu/SkyGradient.h"
#include "lessons/menu/SkyGradientController.h"

void register_menu_lesson(eng::Registry& r) {
  r.add<LetterMenuManager>();
  r.add<MainMenuCamera>();
  r.add<MainMenuSkyElements>();
  r.add<LetterIsland>();
  r.add<IslandClick>();
  r.add<IslandElement>();
  r.add<Letter>();
  r.add<SkyGradient>();
  r.add<SkyGradientController>();
  r.add<FloatingMonster>();
}
