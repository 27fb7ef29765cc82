/*
 * Drops a random object into the scene whenever the clock reaches nextSpawnTime, which SpawnObject
 * itself moves forward. Each copy is turned into a pickup as it is made and carries its own
 * delayed destruction, so no list of live objects is kept.
 */
#include "minigames/kits/platformer/Shared_RandomObjectStreamer.h"

#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/effects/Shared_FloatMotion.h"
#include "minigames/kits/effects/Shared_PickableItem.h"

void Shared_RandomObjectStreamer::describe(eng::FieldBinder& b) {
  b.field("spawnPosition", spawnPosition);
  b.field("spawnDelayRange", spawnDelayRange);
  b.field("spawnablePrefabs", spawnablePrefabs);
  b.field("addFloatMotion", addFloatMotion);
  b.field("motionCurve", motionCurve);
  b.field("verticalSpeed", verticalSpeed);
  b.field("horizontalSpeed", horizontalSpeed);
  b.field("verticalRange", verticalRange);
  b.field("randomizeCurveStartPoint", randomizeCurveStartPoint);
  b.field("spriteLayer", spriteLayer);
}

void Shared_RandomObjectStreamer::update() {
  if (eng::Time::now() >= nextSpawnTime) SpawnObject();
}

void Shared_RandomObjectStreamer::SpawnObject() {
  // The next time is set before the early returns, so an empty list or a lost template waits a
  // full delay instead of retrying every frame. The default range 3 to 5 gives 4.5 to 7.5 s.
  nextSpawnTime = eng::Time::now() + eng::random().range_float(spawnDelayRange.x, spawnDelayRange.y) * 1.5f;
  if (spawnablePrefabs.empty()) return;
  // Relies on range_int leaving out its upper bound; the size itself is not a valid index.
  const size_t k = static_cast<size_t>(eng::random().range_int(0, static_cast<int>(spawnablePrefabs.size())));
  eng::Object* tmpl = spawnablePrefabs[k].get();
  if (!tmpl) return;
  eng::Object* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(&transform()));
  o->set_active(true);
  // Without a spawnPosition the copy stays where instantiation put it.
  if (eng::Transform* at = spawnPosition.get()) o->transform().set_position(at->position());
  o->add_component<Shared_PickableItem>()->correct = true;
  if (addFloatMotion) {
    Shared_FloatMotion* f = o->add_component<Shared_FloatMotion>();
    f->Setup(motionCurve, verticalSpeed, horizontalSpeed, verticalRange, randomizeCurveStartPoint);
    f->ignoreGlobalSpeedChange = true;
  }
  if (eng::SpriteRenderer* r = o->get_component_in_children<eng::SpriteRenderer>()) r->set_sorting_order(spriteLayer);
  eng::world().destroy(o, 45.0f);
}
