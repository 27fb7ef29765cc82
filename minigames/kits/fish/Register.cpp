/*
 * Adds the component classes of the fish game to the given registry; a new one needs its own line
 * here.
 */
#include "minigames/kits/fish/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/fish/FishController.h"
#include "minigames/kits/fish/FishGameController.h"
#include "minigames/kits/fish/FishItem.h"
#include "minigames/kits/fish/FishSpawnDirection.h"

void register_fish_kit(eng::Registry& r) {
  r.add<FishGameController>();
  r.add<FishController>();
  r.add<FishItem>();
  r.add<FishSpawnDirection>();
}
