/*
 * Adds the four component types of the milk bowls game to the registry passed in.
 */
#include "minigames/puzzle/milk_bowls/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/milk_bowls/MilkDrinking_GameManager.h"

void register_milk_bowls_game(eng::Registry& r) {
  r.add<MilkDrinking_GameManager>();
  r.add<MilkDrinking_BowlSpawner>();
  r.add<MilkDrinking_Bowl>();
  r.add<MilkDrinking_CatController>();
}
