/*
 * Compares game time with the time of the next attempt in each frame, and on an attempt makes one
 * draw, then copies the bird template and places the copy by the player. The timer moves on before
 * the draw and the reference checks, so an attempt that fails still costs the full wait.
 */
#include "minigames/kits/platformer/PlatformerBirdSpawner.h"

#include "engine/core/random.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

void PlatformerBirdSpawner::describe(eng::FieldBinder& b) {
  b.field("birdPrefab", birdPrefab);
  b.field("playerReference", playerReference);
  b.field("spawnPosOffset", spawnPosOffset);
  b.field("spawnChance", spawnChance);
  b.field("reverseScale", reverseScale);
}

void PlatformerBirdSpawner::update() {
  const float now = eng::Time::now();
  if (now <= nextSpawnAttempt) return;
  nextSpawnAttempt = now + 2.0f;
  // With spawnChance 0.25 the bound is 0.75: a draw of 0.8 makes a bird, a draw of 0.75 does not.
  if (eng::random().value() <= 1.0f - spawnChance) return;
  eng::Object* tmpl = birdPrefab.get();
  eng::Transform* player = playerReference.get();
  if (!tmpl || !player) return;
  eng::Object* bird = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(transform().parent()));
  bird->set_active(true);
  const eng::Vec3 p = player->position();
  bird->transform().set_position({p.x + spawnPosOffset.x, p.y + spawnPosOffset.y, 0.0f});
  if (reverseScale) {
    const eng::Vec3 s = bird->transform().local_scale();
    bird->transform().set_local_scale({-s.x, s.y, 0.0f});
  }
}
