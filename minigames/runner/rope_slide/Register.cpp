/*
 * Adds the rope segment, rope placement and rope trigger components to the given registry.
 */
#include "minigames/runner/rope_slide/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/rope_slide/RopeSlide.h"

void register_rope_slide_game(eng::Registry& r) {
  r.add<SlidingPlatformControllerMeemGame1>();
  r.add<SpawnRopePoint>();
  r.add<RopeTrigger>();
}
