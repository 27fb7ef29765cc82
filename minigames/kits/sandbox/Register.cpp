/*
 * Adds the sandbox launcher and its prototype components to the registry in one call, one line for
 * each class.
 */
#include "minigames/kits/sandbox/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/sandbox/SandboxPrototypes.h"
#include "minigames/kits/sandbox/Sandbox_MonsterTrajectory.h"

void register_sandbox_kit(eng::Registry& r) {
  r.add<Sandbox_MonsterTrajectory>();
  r.add<SandBox_HomeBtn>();
  r.add<Sandbox_LevelManager>();
  r.add<Sandbox_CameraProjectileFollow>();
  r.add<Sandbox_IntroManager>();
  r.add<Sandbox_TweenPAth>();
  r.add<Sandbox_GradientController>();
}
