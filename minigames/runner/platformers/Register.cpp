/*
 * Adds the platformer classes to the registry it is given, so that scene data can create the
 * monster, cat and gosling components.
 */
#include "minigames/runner/platformers/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/platformers/CatPlatform_Controller.h"
#include "minigames/runner/platformers/GoslingManager.h"
#include "minigames/runner/platformers/MonsterPlatform_Controller.h"

void register_platformers_game(eng::Registry& r) {
  r.add<MonsterPlatform_Controller>();
  r.add<CatPlatform_Controller>();
  r.add<GoslingManager>();
}
