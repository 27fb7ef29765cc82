/*
 * Recycles a fixed pool of scrolling copies, and separately adds copies to a column as the camera
 * rises. In Parallaxer, Configure fills the pool, update shifts the objects and spawns on a timer,
 * and CheckDisposeObject frees those past the line for GetPoolObject to hand out again.
 * Shared_EndlessObjectSpawner has no pool: its copies stay under the spawner, and nothing here
 * removes them.
 */
#include "minigames/kits/effects/Parallaxer.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace {
// Free objects are still moved by shift, so they drift from here and are parked again once they
// cross the recycling line.
const eng::Vec3 kParked{100, 100, 100};
const eng::Vec3 kGameOver{1000, 1000, 1000};
}  // namespace

void Parallaxer::describe(eng::FieldBinder& b) {
  b.field("poolPrefab", poolPrefab);
  b.field("poolSize", poolSize);
  b.field("ShiftSpeed", ShiftSpeed);
  b.field("spawnRate", spawnRate);
  b.field("ySpawnRange", ySpawnRange);
  b.field("defaultSpawnPos", defaultSpawnPos);
  b.field("spawnImmediat", spawnImmediat);
  b.field("immediateSpawnPosition", immediateSpawnPosition);
  b.field("StopShift", StopShift);
  b.field("reverse", reverse);
  b.field("spawnTimer", spawnTimer);
  b.field("tragetAspectRatio", tragetAspectRatio);
}

void Parallaxer::Configure() {
  tragetAspect = tragetAspectRatio.y != 0.0f ? tragetAspectRatio.x / tragetAspectRatio.y : 0.0f;
  poolObjects.clear();
  if (!poolPrefab) {
    if (poolSize > 0) eng::log_warning(path() + ": Parallaxer has no template; its pool stays empty");
  } else {
    eng::World* w = eng::World::current();
    for (int i = 0; i < poolSize; ++i) {
      eng::Object* o = w->instantiate(*poolPrefab, eng::InstantiateOptions::under(&transform(), true));
      // A failed copy ends the filling, so the pool may hold fewer than poolSize objects.
      if (!o) break;
      o->transform().set_position(kParked);
      poolObjects.push_back({eng::Handle<eng::Transform>(&o->transform()), false});
    }
  }
  if (spawnImmediat) SpawnImmediate();
}

void Parallaxer::update() {
  if (StopShift) return;
  shift();
  spawnTimer += eng::Time::dt();
  // The reset drops the overshoot: with spawnRate 1 and frames of 0.3 s, the spawn comes at 1.2 s
  // and the count restarts from 0. A long frame still gives one spawn at most.
  if (spawnTimer > spawnRate) {
    Spawn();
    spawnTimer = 0.0f;
  }
}

void Parallaxer::shift() {
  const float d = static_cast<float>(ShiftSpeed) * eng::Time::dt() * (reverse ? 1.0f : -1.0f);
  for (poolObject& p : poolObjects) {
    if (eng::Transform* t = p.transform.get()) t->translate({d, 0, 0}, false);
    CheckDisposeObject(p);
  }
}

void Parallaxer::CheckDisposeObject(poolObject& p) {
  eng::Transform* t = p.transform.get();
  if (!t) return;
  const float x = t->position().x;
  // The line mirrors the spawn point: defaultSpawnPos.x = 10 recycles below -10. With reverse the
  // spawn x has to be negative, as -10 recycles above 10; a positive one would be past the line at
  // the first shift.
  const float line = -defaultSpawnPos.x;
  if (reverse ? x > line : x < line) {
    p.Dispose();
    t->set_position(kParked);
  }
}

eng::Transform* Parallaxer::GetPoolObject() {
  for (poolObject& p : poolObjects)
    if (!p.inUse && p.transform.get()) {
      p.Use();
      return p.transform.get();
    }
  return nullptr;
}

float Parallaxer::RandomY() const { return eng::random().range_float(ySpawnRange.min, ySpawnRange.max); }

void Parallaxer::Spawn() {
  eng::Transform* t = GetPoolObject();
  if (!t) return;
  t->set_position({defaultSpawnPos.x, RandomY(), 0.0f});
}

// Needs two free objects to show both; with one, the closing Spawn finds nothing and returns.
void Parallaxer::SpawnImmediate() {
  eng::Transform* t = GetPoolObject();
  if (!t) return;
  t->set_position({immediateSpawnPosition.x, RandomY(), 0.0f});
  Spawn();
}

void Parallaxer::OnGameOverConfirmed() {
  for (poolObject& p : poolObjects) {
    p.Dispose();
    if (eng::Transform* t = p.transform.get()) t->set_position(kGameOver);
  }
  // Comes after the loop, which would otherwise send the newly placed objects away too.
  if (spawnImmediat) SpawnImmediate();
}

void Shared_EndlessObjectSpawner::describe(eng::FieldBinder& b) {
  b.field("spawnPrefab", spawnPrefab);
  b.field("size", size);
  b.field("startPosition", startPosition);
  b.field("direction", direction);
  b.field("garbageSound", garbageSound);
}

void Shared_EndlessObjectSpawner::on_first_frame() {
  nextSpawnPosition = startPosition;
  eng::Camera* c = eng::Camera::main();
  // The camera is looked up this once; if there is none now, update returns early from then on.
  camera_ = c ? eng::Handle<eng::Transform>(&c->object()->transform()) : eng::Handle<eng::Transform>();
  if (eng::Transform* t = camera_.get()) lastPositionSinceSpawn = t->position();
}

void Shared_EndlessObjectSpawner::update() {
  eng::Transform* cam = camera_.get();
  if (!cam) return;
  eng::World* w = eng::World::current();
  // Loops so that a big camera jump is caught up within one frame. With size.y = 10 and a rise of
  // 23, the remembered y goes 0, 12.4, 24.8: two copies, at startPosition and startPosition + 10.
  while (cam->position().y - lastPositionSinceSpawn.y > size.y) {
    lastPositionSinceSpawn.y += kStep;
    if (spawnPrefab)
      if (eng::Object* o = w->instantiate(*spawnPrefab, eng::InstantiateOptions::under(&transform())))
        o->transform().set_local_position({0.0f, nextSpawnPosition, 0.0f});
    nextSpawnPosition += size.y;
  }
}
