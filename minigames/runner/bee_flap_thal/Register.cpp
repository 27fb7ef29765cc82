/*
 * Adds the bee, its win stars and the two thal flight components to the registry in one call.
 */
#include "minigames/runner/bee_flap_thal/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/bee_flap_thal/BeeControllers.h"
#include "minigames/runner/bee_flap_thal/ThalFlight.h"

void register_bee_flap_thal(eng::Registry& r) {
  r.add<BeeControllers>();
  r.add<WinStarsForBee>();
  r.add<TapContrrollerThalGame2>();
  r.add<SpawnbstaclesThalGame2>();
}
