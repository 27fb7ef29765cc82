/*
 * Makes the cannon game's manager, controllers and barrel known to the scene registry, as types
 * rather than as instances.
 */
#include "minigames/puzzle/cannon/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/cannon/MeemCannon_GameManager.h"
#include "minigames/puzzle/cannon/MeemCannon_Parts.h"

void register_cannon_game(eng::Registry& r) {
  r.add<MeemCannon_GameManager>();
  r.add<MeemCannon_PowerMeterController>();
  r.add<MeemCannon_CameraController>();
  r.add<MeemCannon_Barrel>();
}
