/*
 * Hands the camel race's four component classes to the given registry, with one add per class.
 */
#include "minigames/puzzle/camel_race/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/camel_race/JeemRace_GameManager.h"

void register_camel_race_game(eng::Registry& r) {
  r.add<JeemRace_GameManager>();
  r.add<JeemRace_BallController>();
  r.add<JeemRace_Hole>();
  r.add<JeemRacing_BoardMirrorCanvas>();
}
