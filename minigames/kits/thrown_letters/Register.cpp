/*
 * Adds the three components of the thrown-letter kit to the registry passed in by the caller, in
 * one call.
 */
#include "minigames/kits/thrown_letters/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/thrown_letters/RaaGameManager.h"
#include "minigames/kits/thrown_letters/SeedFlight.h"
#include "minigames/kits/thrown_letters/SoundManagerRaa.h"

void register_thrown_letters_kit(eng::Registry& r) {
  r.add<RaaGameManager>();
  r.add<CornSeed>();
  r.add<SoundManagerRaa>();
}
