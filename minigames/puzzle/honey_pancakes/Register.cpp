/*
 * Hands the honey game's manager, belt and pancake components to the engine registry, so scenes
 * can use them.
 */
#include "minigames/puzzle/honey_pancakes/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/honey_pancakes/HoneyDecorating_GameManager.h"

void register_honey_pancakes_game(eng::Registry& r) {
  r.add<HoneyDecorating_GameManager>();
  r.add<HoneyDecorating_PancakeManager>();
  r.add<HoneyDecorate_Pancake>();
}
