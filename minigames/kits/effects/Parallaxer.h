// Streams pooled copies of a template across the screen, and a vertical spawner that keeps a
// column growing as the camera climbs.
// Parallaxer:
// - When created: tragetAspect = tragetAspectRatio x / y; poolSize copies of `poolPrefab` become
//   children of the scroller (keeping their world position), parked at (100, 100, 100), not in
//   use; with spawnImmediat, SpawnImmediate. Our choice: the template is the prefab `poolPrefab`
//   (the pool has no field of its own for it); without one the pool is empty and one warning names the
//   scroller.
// - Every frame unless StopShift: shift (every pool object moves ShiftSpeed x dt along its local x,
//   left or right with `reverse`, then CheckDisposeObject), then spawnTimer += dt and past
//   spawnRate a Spawn with the timer back to 0.
// - CheckDisposeObject: past the recycling line x = -defaultSpawnPos.x (world x) the object is
//   released and parked at (100, 100, 100).
// - Spawn: the first free pool object (none: nothing) goes to (defaultSpawnPos.x, y uniform in
//   ySpawnRange, 0); SpawnImmediate places one at (immediateSpawnPosition.x, y, 0) and then Spawns.
// - OnGameOverConfirmed releases all at (1000, 1000, 1000), then SpawnImmediate with spawnImmediat.
// Our choice: the scroller keeps no handle on the scene's game manager, which it never reads.
// Shared_EndlessObjectSpawner:
// - First frame: nextSpawnPosition = startPosition; the main camera's position is remembered in
//   lastPositionSinceSpawn. Every frame, while camera y - lastPositionSinceSpawn y > size.y: the
//   remembered y rises by the fixed 12.4 (not size.y), `spawnPrefab` is created under the spawner
//   at local (0, nextSpawnPosition) and nextSpawnPosition grows by size.y. Our choice: the
//   template is the prefab `spawnPrefab`; without one nothing is created.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/core/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

namespace eng {
class Transform;
}

class Parallaxer : public eng::Component {
  ENG_COMPONENT(Parallaxer, eng::Component)
 public:
  struct YSpawnRange {
    float min = 0.0f;
    float max = 0.0f;
    void describe(eng::FieldBinder& b) {
      b.field("min", min);
      b.field("max", max);
    }
  };
  struct poolObject {
    eng::Handle<eng::Transform> transform;
    bool inUse = false;
    void Use() { inUse = true; }
    void Dispose() { inUse = false; }
  };

  std::shared_ptr<eng::Prefab> poolPrefab;
  int poolSize = 0;
  int ShiftSpeed = 0;
  float spawnRate = 0.0f;
  YSpawnRange ySpawnRange;
  eng::Vec3 defaultSpawnPos{};
  bool spawnImmediat = false;
  eng::Vec3 immediateSpawnPosition{};
  bool StopShift = false;
  bool reverse = false;
  float spawnTimer = 0.0f;
  std::vector<poolObject> poolObjects;
  eng::Vec2 tragetAspectRatio{};
  float tragetAspect = 0.0f;

  void describe(eng::FieldBinder& b) override;
  void on_create() override { Configure(); }
  void update() override;

  void Configure();
  void Spawn();
  void SpawnImmediate();
  void shift();
  void CheckDisposeObject(poolObject& p);
  eng::Transform* GetPoolObject();
  void OnGameOverConfirmed();
  static void reflect(eng::ClassBuilder<Parallaxer>& b) {
    b.method("OnGameOverConfirmed", &Parallaxer::OnGameOverConfirmed)
        .method("Spawn", &Parallaxer::Spawn)
        .method("SpawnImmediate", &Parallaxer::SpawnImmediate);
  }

 private:
  float RandomY() const;
};

ENG_ENUM(EndlessSpawnDirection, Vertical)

class Shared_EndlessObjectSpawner : public eng::Component {
  ENG_COMPONENT(Shared_EndlessObjectSpawner, eng::Component)
 public:
  using Direction = EndlessSpawnDirection;
  static constexpr float kStep = 12.4f;

  std::shared_ptr<eng::Prefab> spawnPrefab;
  eng::Vec2 size{};
  float startPosition = 0.0f;
  Direction direction = Direction::Vertical;  // not read
  int garbageSound = 10;                      // not read
  float nextSpawnPosition = 0.0f;
  eng::Vec3 lastPositionSinceSpawn{};

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;

 private:
  eng::Handle<eng::Transform> camera_;
};
