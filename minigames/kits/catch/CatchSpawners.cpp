/*
 * Makes catch items on a repeating tick and sends them off, with a constant force in SpawnEgg and
 * a single push in Spawn3dFromZ. Both ticks go through the shared base: TickPoint guards and picks
 * the place, a template is chosen, Make clones it, and Advance counts the tick and may change the
 * rate. The order matters, because the template choice reads countEggs before Advance raises it,
 * and Drift acts on the GO that Make has just stored.
 */
#include "minigames/kits/catch/CatchSpawners.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/joints.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/catch/CatchItems.h"
#include "minigames/kits/catch/GameManager.h"
#include "minigames/kits/effects/SpawnDraws.h"

namespace kits {

void CatchSpawner::describe(eng::FieldBinder& b) {
  b.field("SpawnPoints", SpawnPoints);
  b.field("LetterEggs", LetterEggs);
  b.field("SpawnRate", SpawnRate);
  b.field("SpawnRateStage2", SpawnRateStage2);
  b.field("IsallowSpawnRate", IsallowSpawnRate);
  b.field("countEggs", countEggs);
  b.field("tempPointPos", tempPointPos);
  b.field("GO", GO);
  b.field("Egg", Egg);
}

// The first-frame methods start their timers only when this returns true, so a spawner without a
// manager never ticks.
bool CatchSpawner::Subscribe() {
  GameManager* m = catch_manager(*this);
  if (!m) return false;
  m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
  return true;
}

void CatchSpawner::HandleOnStopGameChanged(int) { cancel_invoke("EggSpawn"); }

bool CatchSpawner::MissingItems() const {
  if (!LetterEggs.empty()) return false;
  eng::log_warning_once("no-LetterEggs:" + path(), std::string(class_info().name) + ": LetterEggs is empty; nothing spawns",
                        path());
  return true;
}

eng::Transform* CatchSpawner::TickPoint() {
  GameManager* m = GameManager::Ins.get();
  // MissingItems is tested last, so its warning appears only when points exist and play is open. A
  // tick lost here also skips Advance and does not count toward the second stage.
  if (SpawnPoints.empty() || !m || !m->IsStartedGamePlay || MissingItems()) return nullptr;
  tempPointPos = draw_spawn_index(static_cast<int>(SpawnPoints.size()), tempPointPos);
  return SpawnPoints[static_cast<size_t>(tempPointPos)].get();
}

// Extra items draw their point here, so the next tick is still compared with the last tick's point
// and not with the extra's.
eng::Transform* CatchSpawner::RandomPoint() const {
  if (SpawnPoints.empty()) return nullptr;
  return SpawnPoints[static_cast<size_t>(draw_spawn_index(static_cast<int>(SpawnPoints.size()), tempPointPos))].get();
}

eng::Object* CatchSpawner::RandomTemplate() const {
  if (LetterEggs.empty()) return nullptr;
  return LetterEggs[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(LetterEggs.size())))].get();
}

eng::Object* CatchSpawner::ItemTemplate() const {
  if (LetterEggs.empty()) return nullptr;
  // countEggs is 0, 1 and 2 during the first three counted ticks, since Advance raises it only
  // afterwards.
  return countEggs < 3 ? LetterEggs.back().get() : RandomTemplate();
}

// A null template returns before GO is touched, so GO may still hold an earlier item. Callers must
// test the result before they act on GO.
eng::Object* CatchSpawner::Make(eng::Object* tmpl, eng::Vec3 at) {
  if (!tmpl) return nullptr;
  eng::Object* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at({at.x, at.y, 0.0f}));
  // Activated explicitly, so the template itself may be kept inactive in the scene.
  o->set_active(true);
  GO = eng::Handle<eng::Object>(o);
  return o;
}

void CatchSpawner::Drift(bool right) {
  eng::Object* o = GO.get();
  eng::ConstantForce* f = o ? o->get_component<eng::ConstantForce>() : nullptr;
  if (!f) return;
  const float x = right ? eng::random().range_float(0, 3) : eng::random().range_float(-3, 0);
  const float y = eng::random().range_float(0, 2);
  f->force = {x, y};
  f->torque = right ? eng::random().range_float(-1, 0) : eng::random().range_float(0, 1);
}

void CatchSpawner::Advance(float restartDelay) {
  // The test runs before the count goes up: ticks one to six see 0 to 5, and the seventh sees 6
  // and passes. The old repetition is cancelled first, or two would run side by side. Clearing
  // IsallowSpawnRate keeps later ticks from restarting the timer again.
  if (countEggs > 5 && IsallowSpawnRate) {
    SpawnRate = SpawnRateStage2;
    cancel_invoke("EggSpawn");
    invoke_repeating("EggSpawn", restartDelay, SpawnRate);
    IsallowSpawnRate = false;
  }
  countEggs += 1;
}

}  // namespace kits

// ---- SpawnEgg ----

void SpawnEgg::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("SpawnPosition", SpawnPosition);
}

void SpawnEgg::reflect(eng::ClassBuilder<SpawnEgg>& b) {
  // These strings match the ones given to the invoke and cancel calls, so a renamed method needs
  // both changed together.
  b.method("StartSpawn", &SpawnEgg::StartSpawn)
      .method("EggSpawn", &SpawnEgg::EggSpawn)
      .method("physicsDirection", &SpawnEgg::physicsDirection)
      .method("HandleOnStopGameChanged", &SpawnEgg::HandleOnStopGameChanged)
      .method("StopSpawn", &SpawnEgg::StopSpawn);
}

void SpawnEgg::on_first_frame() {
  if (!Subscribe()) return;
  StartSpawn();
}

void SpawnEgg::StartSpawn() { invoke_repeating("EggSpawn", 2.0f, SpawnRate); }

void SpawnEgg::EggSpawn() {
  eng::Transform* point = TickPoint();
  if (!point) return;
  // A missing template skips the force, yet the tick still counts in Advance.
  if (Make(ItemTemplate(), point->position())) physicsDirection();
  Advance(2.0f);
}

void SpawnEgg::physicsDirection() { Drift(SpawnPosition == SpawnPos::Right); }

// ---- Spawn3dFromZ ----

void Spawn3dFromZ::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("SpawnPosition", SpawnPosition);
  b.field("Delay", Delay);
}

void Spawn3dFromZ::reflect(eng::ClassBuilder<Spawn3dFromZ>& b) {
  b.method("StartSpawn", &Spawn3dFromZ::StartSpawn)
      .method("EggSpawn", &Spawn3dFromZ::EggSpawn)
      .method("physicsDirection", &Spawn3dFromZ::physicsDirection)
      .method("HandleOnStopGameChanged", &Spawn3dFromZ::HandleOnStopGameChanged)
      .method("StopSpawn", &Spawn3dFromZ::StopSpawn)
      .method("AnotherInstantiate", &Spawn3dFromZ::AnotherInstantiate);
}

void Spawn3dFromZ::on_first_frame() {
  if (!Subscribe()) return;
  invoke("StartSpawn", Delay);
}

void Spawn3dFromZ::StartSpawn() { invoke_repeating("EggSpawn", 0.1f, SpawnRate); }

// Takes the result of Make directly; a null item gets neither push nor sound.
void Spawn3dFromZ::Throw(eng::Object* item, eng::Vec3 dir, bool firstSound) {
  if (!item) return;
  if (ForceIn3d* f = item->get_component<ForceIn3d>()) f->AddForceTo3D(1400, dir);
  if (SoundManager* s = SoundManager::Ins.get()) {
    if (firstSound) s->PlaySound1();
    else s->PlaySound2();
  }
}

void Spawn3dFromZ::EggSpawn() {
  eng::Transform* point = TickPoint();
  if (!point) return;
  const eng::Vec3 at = point->position();
  // This limit has to agree with the one in ItemTemplate, which returns the last entry for the
  // same three ticks.
  if (countEggs < 3) {
    Throw(Make(ItemTemplate(), at), {0.1f, 1, 0}, false);
  } else {
    Throw(Make(RandomTemplate(), at), {0.1f, 1, 0}, true);
    // AnotherInstantiate draws its point when it fires, while the routine carries a copy of this
    // tick's position and no longer depends on the point object.
    if (eng::random().value() > 0.7f) invoke("AnotherInstantiate", 1.3f);
    else start_routine(AnotherInstantiateInThaSamePoint(at));
  }
  Advance(0.1f);
}

// Extras do not call Advance, so they bring neither the second stage nor the end of the first
// three items closer.
void Spawn3dFromZ::AnotherInstantiate() {
  eng::Transform* point = RandomPoint();
  if (!point) return;
  Throw(Make(RandomTemplate(), point->position()), {0, 1, 0}, false);
}

eng::Routine Spawn3dFromZ::AnotherInstantiateInThaSamePoint(eng::Vec3 spawnPosition) {
  co_await eng::Seconds{1.5};
  Throw(Make(RandomTemplate(), spawnPosition), {0, 1, 0}, false);
}

void Spawn3dFromZ::physicsDirection() { Drift(SpawnPosition == SpawnPos::Right); }
