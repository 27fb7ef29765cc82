/*
 * Hands the five hive components to the given registry in one call and keeps no state.
 */
#include "minigames/kits/hive/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/hive/Hive.h"
#include "minigames/kits/hive/HiveController.h"

void register_hive_kit(eng::Registry& r) {
  r.add<CollectedItemSpawnerUI>();
  r.add<FlagParticleToHive>();
  r.add<Hive>();
  r.add<HiveController>();
  r.add<ItemToHive>();
}
