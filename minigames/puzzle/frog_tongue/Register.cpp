/*
 * Hands the frog game's components to the engine registry: both controllers, the letter and the
 * trigger that removes it.
 */
#include "minigames/puzzle/frog_tongue/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/frog_tongue/FrogController.h"
#include "minigames/puzzle/frog_tongue/FrogGameController.h"
#include "minigames/puzzle/frog_tongue/FrogItem.h"

void register_frog_tongue_game(eng::Registry& r) {
  r.add<FrogGameController>();
  r.add<FrogController>();
  r.add<FrogItem>();
  r.add<OutOfScreenDestroyer>();
}
