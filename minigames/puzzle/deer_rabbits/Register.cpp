/*
 * Adds the game's manager, spawner, two animals and two tap handlers to the registry;
 * RunningAnimal is left out because it is abstract.
 */
#include "minigames/puzzle/deer_rabbits/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/deer_rabbits/Animals.h"
#include "minigames/puzzle/deer_rabbits/GheinGame1Manager.h"
#include "minigames/puzzle/deer_rabbits/SelectAnimal.h"
#include "minigames/puzzle/deer_rabbits/SpawnDeers.h"

void register_deer_rabbits_game(eng::Registry& r) {
  r.add<GheinGame1Manager>();
  r.add<SpawnDeers>();
  r.add<DeerWalk>();
  r.add<MoveRabbit>();
  r.add<SelectDeer>();
  r.add<SelectRabbit>();
}
