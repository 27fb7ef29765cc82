/*
 * Adds the four component types of the sheep sorting game to the registry the caller passes, in
 * one call.
 */
#include "minigames/puzzle/sheep_sorting/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/sheep_sorting/SortingItem_Sheep.h"
#include "minigames/puzzle/sheep_sorting/Sorting_GameManager.h"

void register_sheep_sorting_game(eng::Registry& r) {
  r.add<Sorting_GameManager>();
  r.add<SortingItem_Sheep>();
  r.add<Sorting_Region>();
  r.add<Sorting_SheepSpawner>();
}
