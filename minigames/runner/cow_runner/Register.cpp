/*
 * Adds the cow runner's nine component classes to the registry it is given, from the manager and
 * the player to the letters and track pieces, so that scene data can create them.
 */
#include "minigames/runner/cow_runner/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/cow_runner/CowRunnerLetters.h"
#include "minigames/runner/cow_runner/GameManagerBaaGame2.h"
#include "minigames/runner/cow_runner/SlidingPlayerBaaGame2.h"
#include "minigames/runner/cow_runner/TrackBehaviours.h"

void register_cow_runner_game(eng::Registry& r) {
  r.add<GameManagerBaaGame2>();
  r.add<SlidingPlayerBaaGame2>();
  r.add<SpawnLetterBaaGame2>();
  r.add<SellectLetterBaaGame2>();
  r.add<MoveSectionToDown>();
  r.add<ScaleByTime>();
  r.add<SlidingCow>();
  r.add<DestroyObjs>();
  r.add<DestroyobjectsOfComponent>();
}
