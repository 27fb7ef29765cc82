/*
 * Adds this kit's component types to the registry the caller passes in, one add per class, and
 * keeps no state of its own.
 */
#include "minigames/kits/catch/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/catch/Basket.h"
#include "minigames/kits/catch/CatchItems.h"
#include "minigames/kits/catch/CatchSpawners.h"
#include "minigames/kits/catch/GameManager.h"

void register_catch_kit(eng::Registry& r) {
  r.add<GameManager>();
  r.add<SpawnEgg>();
  r.add<Spawn3dFromZ>();
  r.add<Basket>();
  r.add<EggType>();
  r.add<FloatBubble>();
  r.add<ForceIn3d>();
  r.add<SSpawns>();
}
