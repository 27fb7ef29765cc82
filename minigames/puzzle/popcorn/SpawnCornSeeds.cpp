/*
 * Runs popcorn's spawn turns on top of the kit's schedule. The first frame takes the points,
 * starts the schedule and subscribes; each EggSpawn then makes a right or a wrong item through
 * Send, which also launches its flight. A wrong turn leaves a NewCorn routine behind for late
 * extras from the same point.
 */
#include "minigames/puzzle/popcorn/SpawnCornSeeds.h"

#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/puzzle/popcorn/FallingCorn.h"

void SpawnCornSeeds::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("activeLetter", activeLetter);
}

void SpawnCornSeeds::on_first_frame() {
  TakePoints();
  if (MinigameHost().IsFirstRun(activeLetter)) invoke("StartSpawn", 2.5f);
  else StartSpawn();
  Subscribe();
}

void SpawnCornSeeds::AnimateCornPlanet() {
  SetMachine(true);
  invoke("StopAnimation", 1.0f);
}

void SpawnCornSeeds::Send(eng::Object* tmpl, eng::Vec3 at) {
  eng::Object* item = Make(tmpl, at);
  // Nothing made means nothing to launch; an item without a FallingCorn is made but gets no
  // flight.
  if (!item) return;
  if (FallingCorn* corn = item->get_component<FallingCorn>()) corn->MoveToEndPos(Landing(), endPos2);
}

void SpawnCornSeeds::EggSpawn() {
  if (!CanSpawn()) return;
  const int a = DrawPoint();
  if (RightDraw()) {
    AnimateCornPlanet();
    Send(RightTemplate(), PointPosition(a));
  } else {
    const int b = DrawPoint();
    AnimateCornPlanet();
    Send(WrongTemplate(), PointPosition(b));
    start_routine(NewCorn(PointPosition(b), b));
  }
  Advance();
}

// The index carries nothing: each follow-up draws its own template and landing point. The lists
// were checked by the spawn that started it and nothing shortens them.
eng::Routine SpawnCornSeeds::NewCorn(eng::Vec3 spawnPosition, int) {
  co_await eng::Seconds{0.5};
  // The two chances are drawn separately, so a follow-up can bring no item, one or both.
  if (RightChance()) Send(RightTemplate(), spawnPosition);
  if (RightChance()) Send(WrongTemplate(), spawnPosition);
}
