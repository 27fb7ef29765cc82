/*
 * Adds the horse race's four component types to the registry passed in, including
 * HorseRacing_Bolt, whose hooks are empty.
 */
#include "minigames/puzzle/horse_race/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/horse_race/HorseRace_GameManager.h"
#include "minigames/puzzle/horse_race/HorseRacing_HorseShoeController.h"

void register_horse_race_game(eng::Registry& r) {
  r.add<HorseRace_GameManager>();
  r.add<HorseRacing_HorseShoeController>();
  r.add<HorseRacing_BoardMirrorCanvas>();
  r.add<HorseRacing_Bolt>();
}
