/*
 * Adds the kit's manager, letter supplier and sound player to the registry the caller passes in,
 * one add call each.
 */
#include "minigames/kits/letter_row/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/letter_row/BaaGame1Manager.h"
#include "minigames/kits/letter_row/SoundManagerBaaGame1.h"
#include "minigames/kits/letter_row/SpawnlettersBaaCowGame1.h"

void register_letter_row_kit(eng::Registry& r) {
  r.add<BaaGame1Manager>();
  r.add<SpawnlettersBaaCowGame1>();
  r.add<SoundManagerBaaGame1>();
}
