/*
 * Adds the lemon squeeze game's five component types to the registry it is given: both managers,
 * the cup and the two trigger zones.
 */
#include "minigames/puzzle/lemon_squeeze/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/lemon_squeeze/LamSqueeze_GameManager.h"

void register_lemon_squeeze_game(eng::Registry& r) {
  r.add<LamSqueeze_GameManager>();
  r.add<LamSqueeze_CupsManager>();
  r.add<LamSqueeze_Cup>();
  r.add<LamSqueeze_DeleteInsideCollider>();
  r.add<LamSqueeze_GarbageHandler>();
}
