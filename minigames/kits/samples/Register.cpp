#include "minigames/kits/samples/Register.h"

#include "engine/data/registry.h"
#include "minigames/kits/samples/KitSampleHost.h"

void register_kit_samples(eng::Registry& r) { r.add<KitSampleHost>(); }
