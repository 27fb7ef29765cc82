/*
 * Registers the running sheep game's manager, the sheep, the letter spawner and the two components
 * that move and judge spawned items.
 */
#include "minigames/puzzle/running_sheep/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/running_sheep/GameManagerKhaaShepGame2.h"
#include "minigames/puzzle/running_sheep/SheepMove.h"
#include "minigames/puzzle/running_sheep/SpawnLetterKhaaGame2.h"

void register_running_sheep_game(eng::Registry& r) {
  r.add<GameManagerKhaaShepGame2>();
  r.add<SheepMove>();
  r.add<SpawnLetterKhaaGame2>();
  r.add<MoveItemsOnwayPoints>();
  r.add<SellectLetterKhaaSheepGame2>();
}
