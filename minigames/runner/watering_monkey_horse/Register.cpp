/*
 * Adds four components derived from the sliding kit and the standalone walking bob to the registry
 * the caller passes in.
 */
#include "minigames/runner/watering_monkey_horse/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/watering_monkey_horse/WateringMonkeyHorse.h"

void register_watering_monkey_horse_game(eng::Registry& r) {
  r.add<SlidingCharacterWatering>();
  r.add<YaaGame2SlidingCollectableItem>();
  r.add<SlidingPlayerQafMonkey>();
  r.add<SlidingPlatformControllerHaaHorse>();
  r.add<GiraffeWalkAnimator>();
}
