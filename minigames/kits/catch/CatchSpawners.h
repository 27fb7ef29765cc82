// The catch spawners. Both repeat "EggSpawn" from their first frame and subscribe their stop
// handler to GameManager.Ins.OnStopGame; the stop cancels the "EggSpawn" repetition only.
// - A tick does nothing while SpawnPoints is empty or play has not opened (the tick is lost).
// - Spawn point: a random index; when it equals tempPointPos, one redraw (which may repeat); the
//   result becomes tempPointPos.
// - The first three items are the last entry of LetterEggs (the correct one); later a uniform draw
//   of the whole list. Items are made at the point's x and y, z 0, unrotated.
// - The seventh spawn switches the rate to SpawnRateStage2 once, after a fresh pause (2 s for
//   SpawnEgg, 0.1 s for Spawn3dFromZ).
// - SpawnEgg sets the item's constant force (x in [0, 3] Right or [-3, 0] Left, y in [0, 2]) and
//   torque ([-1, 0] Right, [0, 1] Left).
// - Spawn3dFromZ starts `Delay` s after its first frame (first tick 0.1 s later) and pushes each item
//   with ForceIn3d.AddForceTo3D(1400, (0.1, 1, 0)) and PlaySound2; after the first three, PlaySound1
//   and one extra item: "AnotherInstantiate" 1.3 s later (a random value above 0.7) or the same
//   point 1.5 s later, each pushed (0, 1, 0) with PlaySound2. An extra already scheduled still comes
//   after the stop.
// Our choice (a mend): without a registered GameManager a spawner does nothing (one warning naming
// it); an unset spawn point or item template is skipped; an empty LetterEggs spawns nothing.
#pragma once

#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

namespace eng {
class Object;
class Transform;
}  // namespace eng

namespace kits {

// The fields and steps the two catch spawners share.
class CatchSpawner : public eng::Component {
  ENG_COMPONENT(CatchSpawner, eng::Component)
 public:
  std::vector<eng::Handle<eng::Transform>> SpawnPoints;
  std::vector<eng::Handle<eng::Object>> LetterEggs;
  float SpawnRate = 0.0f;
  float SpawnRateStage2 = 2.0f;
  bool IsallowSpawnRate = true;
  int countEggs = 0;
  int tempPointPos = 0;
  eng::Handle<eng::Object> GO;
  eng::Handle<eng::Object> Egg;

  void describe(eng::FieldBinder& b) override;
  void HandleOnStopGameChanged(int);
  void StopSpawn() {}

 protected:
  // Subscribes the stop handler; false (with one warning) without a registered GameManager.
  bool Subscribe();
  // The tick's guard and spawn point (tempPointPos updated); null when the tick is lost.
  eng::Transform* TickPoint();
  // A random point with one redraw against tempPointPos, which stays as it was.
  eng::Transform* RandomPoint() const;
  // The last entry for the first three items, else a uniform draw; null when there is none.
  eng::Object* ItemTemplate() const;
  eng::Object* RandomTemplate() const;
  eng::Object* Make(eng::Object* tmpl, eng::Vec3 at);
  // The constant force and torque of GO toward the spawner's side.
  void Drift(bool right);
  // The second stage (once, from the seventh spawn) and the count.
  void Advance(float restartDelay);
  bool MissingItems() const;
};

}  // namespace kits

class SpawnEgg : public kits::CatchSpawner {
  ENG_COMPONENT(SpawnEgg, kits::CatchSpawner)
 public:
  ENG_NESTED_ENUM(SpawnPos, Left = 0, Right = 1)
  SpawnPos SpawnPosition = SpawnPos::Left;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void StartSpawn();
  void EggSpawn();
  void physicsDirection();
  static void reflect(eng::ClassBuilder<SpawnEgg>& b);
};

class Spawn3dFromZ : public kits::CatchSpawner {
  ENG_COMPONENT(Spawn3dFromZ, kits::CatchSpawner)
 public:
  ENG_NESTED_ENUM(SpawnPos, Left = 0, Right = 1)
  SpawnPos SpawnPosition = SpawnPos::Left;
  float Delay = 0.0f;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void StartSpawn();
  void EggSpawn();
  void physicsDirection();
  void AnotherInstantiate();
  eng::Routine AnotherInstantiateInThaSamePoint(eng::Vec3 spawnPosition);
  static void reflect(eng::ClassBuilder<Spawn3dFromZ>& b);

 private:
  // Pushes the item out of the screen and plays the sound manager's first or second sound.
  void Throw(eng::Object* item, eng::Vec3 dir, bool firstSound);
};
