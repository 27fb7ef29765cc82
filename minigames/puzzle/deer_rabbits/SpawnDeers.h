// The spawner of the deer and rabbits game: one animal at a time, at a period drawn in
// [minRate, maxRate] x 1.3 s.
// - First frame: the stop handler joins GheinGame1Manager.OnStopGame (when Ins is set); Period is
//   drawn; on a first visit "StartSpawn" clears `stop` 2.7 s later, on a repeat visit at once.
// - Every frame timer += dt / 1.3; past Period a new Period is drawn, a spawn is tried (nothing
//   while `stop` is set) and the timer restarts.
// - SpawnDeerss: Deers[0] when a uniform draw in [0, 1] is above 0.43, else one of Deers[1..]
//   uniformly; the copy goes under spawnPos keeping the template's local placement.
// - The stop handler sets `stop`.
// Our choice for short lists: with one template every spawn takes it, an empty list (or a missing
// template) spawns nothing; either is logged once with the spawner's path.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/Enums.h"

class SpawnDeers : public eng::Component {
  ENG_COMPONENT(SpawnDeers, eng::Component)
 public:
  std::vector<eng::Handle<eng::Object>> Deers;
  eng::Handle<eng::Transform> spawnPos;
  float minRate = 4;
  float maxRate = 7;
  float Period = 0;
  float timer = 0;
  bool stop = true;
  ActiveLetter activeLetter = ActiveLetter::gheen;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;

  void StartSpawn() { stop = false; }
  // The spawned copy, or null (stopped, or nothing to spawn).
  eng::Object* SpawnDeerss();
  void HandleOnStopGameChanged(int) { stop = true; }
  static void reflect(eng::ClassBuilder<SpawnDeers>& b);

 private:
  eng::Object* Template();
};
