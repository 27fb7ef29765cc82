/*
 * Adds the bee and its win stars to the registry.
 */
#include "minigames/runner/bee_flap/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/bee_flap/BeeControllers.h"

void register_bee_flap_game(eng::Registry& r) {
  r.add<BeeControllers>();
  r.add<WinStarsForBee>();
}
