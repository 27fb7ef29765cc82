/*
 * Adds the component types of the kit sample scenes to the registry in one call. The host and
 * general drivers come first, then the platformer drivers and prototypes; a new sample component
 * needs its own line here to be registered by this call.
 */
#include "minigames/kits/samples/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/samples/KitSampleCatchTrigger.h"
#include "minigames/kits/samples/KitSampleDrivers.h"
#include "minigames/kits/samples/KitSampleHost.h"
#include "minigames/kits/samples/PlatformerPrototypes.h"
#include "minigames/kits/samples/PlatformerSampleDrivers.h"

void register_samples_kit(eng::Registry& r) {
  r.add<KitSampleHost>();
  r.add<KitSampleCardTap>();
  r.add<KitSampleToggle>();
  r.add<KitSampleStartLog>();
  r.add<KitSampleLauncherDriver>();
  r.add<KitSampleCatchTrigger>();
  r.add<KitSampleBubbleSpawner>();
  r.add<KitSampleHiveDriver>();
  r.add<KitSampleLogTrigger>();
  r.add<TestHandSwitch>();
  r.add<TestJumpToRope>();
}
