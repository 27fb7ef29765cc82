/*
 * Registers the kit's single component class with the given registry.
 */
#include "minigames/kits/cow/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/cow/CowBaaGame.h"

void register_cow_kit(eng::Registry& r) { r.add<CowBaaGame>(); }
