/*
 * Hands the balloon game's components, with both spawners and the cloud band among them, to the
 * registry so that scene data can name them.
 */
#include "minigames/runner/balloon/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/balloon/Lam_Balloon.h"
#include "minigames/runner/balloon/Lam_BalloonGameManager.h"
#include "minigames/runner/balloon/Misc_AutoJump.h"

void register_balloon_game(eng::Registry& r) {
  r.add<Lam_BalloonGameManager>();
  r.add<Lam_Balloon>();
  r.add<Lam_BalloonSpawner>();
  r.add<Lam_BirdSpawner>();
  r.add<Misc_AutoJump>();
  r.add<MonsterJumping_InfiniteClouds>();
}
