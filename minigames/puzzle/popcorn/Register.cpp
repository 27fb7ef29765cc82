/*
 * Registers the popcorn spawner, the flying piece and its tap component for use in scenes.
 */
#include "minigames/puzzle/popcorn/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/popcorn/FallingCorn.h"
#include "minigames/puzzle/popcorn/SpawnCornSeeds.h"

void register_popcorn_game(eng::Registry& r) {
  r.add<SpawnCornSeeds>();
  r.add<FallingCorn>();
  r.add<SelectCorn>();
}
