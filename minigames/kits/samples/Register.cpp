#include "minigames/kits/samples/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/samples/KitSampleDrivers.h"
#include "minigames/kits/samples/KitSampleHost.h"

void register_kit_samples(eng::Registry& r) {
  r.add<KitSampleHost>();
  r.add<KitSampleCardTap>();
  r.add<KitSampleToggle>();
  r.add<KitSampleStartLog>();
  r.add<KitSampleLauncherDriver>();
}
