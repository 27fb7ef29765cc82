/*
 * Makes the seven bee path component types known to the registry, so that scene data can use them.
 */
#include "minigames/runner/bee_path/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/bee_path/BeePath.h"

void register_bee_path_game(eng::Registry& r) {
  r.add<BeeGame2Controller>();
  r.add<BeeController>();
  r.add<BeePathSegment>();
  r.add<BeeWaypoint>();
  r.add<BeeItem>();
  r.add<BeeSegmentEndTrigger>();
  r.add<BeeSwitchTrigger>();
}
