// The popcorn spawn schedule (thrown_letters::SeedSpawner, SeedSpawner.h) and what popcorn adds to it.
// - SpawnCornSeeds: starts 2.5 s after its first frame on a first visit of activeLetter, at once
//   otherwise. A right spawn animates the machine and sends the right item from the point to a
//   landing point drawn from endPos1; a wrong spawn moves to a fresh point, animates the machine,
//   sends a wrong item, and 0.5 s later (NewCorn) the same point may add a right item (p 0.55) and,
//   in an independent draw, another wrong one. Follow-up items neither animate nor count.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/field_binder.h"
#include "framework/Enums.h"
#include "minigames/kits/thrown_letters/SeedSpawner.h"

namespace eng {
class Object;
}  // namespace eng

class SpawnCornSeeds : public thrown_letters::SeedSpawner {
  ENG_COMPONENT(SpawnCornSeeds, thrown_letters::SeedSpawner)
 public:
  ActiveLetter activeLetter = ActiveLetter::raa;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void EggSpawn() override;
  void AnimateCornPlanet();
  eng::Routine NewCorn(eng::Vec3 spawnPosition, int i);
  static void reflect(eng::ClassBuilder<SpawnCornSeeds>& b) { reflect_schedule(b); }

 private:
  // Makes the item at `at` and sends it to a drawn landing point.
  void Send(eng::Object* tmpl, eng::Vec3 at);
};
