/*
 * Adds the fox platforms game's eight component classes to the registry it is given: the game and
 * platform managers, the platforms with their click regions and obstacles, the fox, and the camera
 * with its parallax background, so that scene data can create them.
 */
#include "minigames/runner/fox_platforms/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/fox_platforms/VerticalJumping_CameraController.h"
#include "minigames/runner/fox_platforms/VerticalJumping_FoxController.h"
#include "minigames/runner/fox_platforms/VerticalJumping_GameManager.h"
#include "minigames/runner/fox_platforms/VerticalJumping_Platform.h"
#include "minigames/runner/fox_platforms/VerticalJumping_PlatformManager.h"

void register_fox_platforms_game(eng::Registry& r) {
  r.add<VerticalJumping_GameManager>();
  r.add<VerticalJumping_PlatformManager>();
  r.add<VerticalJumping_Platform>();
  r.add<VerticalJumping_PlatformClickRegion>();
  r.add<VerticalJumping_Obstacle>();
  r.add<VerticalJumping_FoxController>();
  r.add<VerticalJumping_CameraController>();
  r.add<VerticalParallax>();
}
