/*
 * Adds the camel slide's manager, runner, letter pickup, two pit triggers and finish flag to the
 * registry, so that scene data can use these six types.
 */
#include "minigames/runner/camel_slide/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/camel_slide/CamelPits.h"
#include "minigames/runner/camel_slide/GeemCamelSlidingPlayer.h"
#include "minigames/runner/camel_slide/GeemGame2SlidingGameManager.h"

void register_camel_slide_game(eng::Registry& r) {
  r.add<GeemGame2SlidingGameManager>();
  r.add<GeemCamelSlidingPlayer>();
  r.add<SlidingCollectableItemGeemGame2>();
  r.add<FallingSpawnCamelGeem>();
  r.add<GeemGame2HitGroundFalling>();
  r.add<PlatformarFlag>();
}
