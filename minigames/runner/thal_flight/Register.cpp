/*
 * Enters the thal flyer and its obstacle stream in the given registry.
 */
#include "minigames/runner/thal_flight/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/thal_flight/ThalFlight.h"

void register_thal_flight_game(eng::Registry& r) {
  r.add<TapContrrollerThalGame2>();
  r.add<SpawnbstaclesThalGame2>();
}
