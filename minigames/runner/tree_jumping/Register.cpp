/*
 * Registers the six component classes of the tree jumping game, swipe input and camera follower
 * included, with the registry the caller passes in.
 */
#include "minigames/runner/tree_jumping/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/tree_jumping/SheenJumping_GameManager.h"
#include "minigames/runner/tree_jumping/SheenJumping_PlatformSpawner.h"

void register_tree_jumping_game(eng::Registry& r) {
  r.add<SheenJumping_GameManager>();
  r.add<SwipeInput>();
  r.add<SheenJumping_CameraController>();
  r.add<SheenJumping_PlatformSpawner>();
  r.add<SheenJumping_Platform>();
  r.add<SheenJumping_PickableItem>();
}
