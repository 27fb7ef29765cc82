/*
 * Adds four platformer sample components to the registry; register_samples_kit lists the same four
 * among its own.
 */
#include "minigames/kits/samples/PlatformerSamples.h"

#include "engine/scene/registry.h"
#include "minigames/kits/samples/PlatformerPrototypes.h"
#include "minigames/kits/samples/PlatformerSampleDrivers.h"

void register_platformer_samples(eng::Registry& r) {
  r.add<KitSampleHiveDriver>();
  r.add<KitSampleLogTrigger>();
  r.add<TestHandSwitch>();
  r.add<TestJumpToRope>();
}
