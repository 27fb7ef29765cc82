/*
 * Adds the sled lanes game's component classes to the registry; GheinRunning_Approaching is left
 * out because its pure virtual TriggerCollisionCheck makes it only a base.
 */
#include "minigames/runner/sled_lanes/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/sled_lanes/ForwardMotion.h"
#include "minigames/runner/sled_lanes/GheinRunning.h"

void register_sled_lanes_game(eng::Registry& r) {
  r.add<GheinRunning_Manager>();
  r.add<GheinRunning_LetterSpawner>();
  r.add<GheinRunning_Letter>();
  r.add<GheinRunning_Obstacle>();
  r.add<ForwardMotion_SledController>();
  r.add<ForwardMotion_EnvironmentObject>();
  r.add<ForwardMotion_EnvironmentManager>();
  r.add<ForwardRunning_Lerp>();
}
