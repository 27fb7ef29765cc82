/*
 * Adds the six component types of the lily pads game to the registry it is handed.
 */
#include "minigames/puzzle/lily_pads/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/lily_pads/FrogControllerr.h"
#include "minigames/puzzle/lily_pads/Lilies.h"

void register_lily_pads_game(eng::Registry& r) {
  r.add<AllLilies>();
  r.add<Selectliliess>();
  r.add<MoveLilie>();
  r.add<SpawnLilies>();
  r.add<CheckLilies>();
  r.add<FrogControllerr>();
}
