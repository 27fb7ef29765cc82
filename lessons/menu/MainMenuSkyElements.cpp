/*
 * Switches the scene's cloud and fog lists on or off as two separate groups, leaving the null
 * check to SetObjectsActive.
 */
#include "lessons/menu/MainMenuSkyElements.h"

#include "engine/scene/field_binder.h"
#include "lessons/menu/ObjectLists.h"

void MainMenuSkyElements::describe(eng::FieldBinder& b) {
  b.field("clouds", clouds);
  b.field("fog", fog);
}

void MainMenuSkyElements::SetCloudsState(bool state) { SetObjectsActive(clouds, state); }
void MainMenuSkyElements::SetFogState(bool state) { SetObjectsActive(fog, state); }
