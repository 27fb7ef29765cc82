/*
 * Creates effect objects from prefabs, times their end and shakes transforms. ParticleManager
 * schedules no removal of what it creates, while PoffParticels hands each poof to the world for
 * delayed destruction. A shake goes through Begin, which saves a restore point, and then the
 * Shaking routine, which displaces a transform frame by frame and puts the saved value back. Each
 * Kind has its own slot in runs_, so shakes of different kinds can run side by side.
 */
#include "minigames/kits/effects/Effects.h"

#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/hooks/SceneService.h"

void ParticleManager::describe(eng::FieldBinder& b) {
  b.field("ParticleSelectCurrect", ParticleSelectCurrect);
  b.field("ParticleSelectIncurrect", ParticleSelectIncurrect);
  b.field("Particle01", Particle01);
}

void ParticleManager::on_create() { kits::register_service(Ins, this); }

void ParticleManager::Spawn(const std::shared_ptr<eng::Prefab>& p, eng::Vec3 pos) {
  if (!p) return;
  eng::World::current()->instantiate(*p, eng::InstantiateOptions::at(pos));
}

void ParticleManager::reflect(eng::ClassBuilder<ParticleManager>& b) {
  b.method("HandleOnStopGameChanged", &ParticleManager::HandleOnStopGameChanged);
}

void ParticleTimer::on_enable() {
  // The world keeps this countdown, so the branch needs no routine and returns before one is
  // started.
  if (destroyOnTimeOut) {
    eng::World::current()->destroy(object(), timer);
    return;
  }
  start_routine(DisableAfter(timer));
}

eng::Routine ParticleTimer::DisableAfter(float seconds) {
  co_await eng::Seconds{seconds};
  object()->set_active(false);
}

eng::Object* PoffParticels::SpawnPoff() {
  if (!Poff) return nullptr;
  eng::World* w = eng::World::current();
  eng::Object* o = w->instantiate(*Poff, eng::InstantiateOptions::at(transform().position()));
  if (o) w->destroy(o, kPoofLife);
  return o;
}

eng::Object* PoffParticels::SpawnStarPoof(eng::Transform* Basket) {
  if (!StarPoof) return nullptr;
  eng::World* w = eng::World::current();
  eng::Object* o = w->instantiate(*StarPoof, eng::InstantiateOptions::at(transform().position()));
  if (!o) return nullptr;
  if (Basket) o->transform().set_parent(Basket, true);
  // z is zeroed in world space after the parenting, so the depth of Basket does not carry over to
  // the poof.
  eng::Vec3 p = o->transform().position();
  p.z = 0.0f;
  o->transform().set_position(p);
  w->destroy(o, kPoofLife);
  return o;
}

void CameraShake::on_create() { kits::register_service(Ins, this); }

bool CameraShake::shaking() const {
  for (const Run& r : runs_)
    if (r.on) return true;
  return false;
}

// Null when obj is not set or there is no main camera; Begin then starts nothing.
eng::Transform* CameraShake::Restored(Kind k) const {
  switch (k) {
    case Kind::Position:
      return &transform();
    case Kind::Angle:
      return obj.get();
    case Kind::SelfAtCamera:
    case Kind::Camera:
      if (eng::Camera* c = eng::Camera::main()) return &c->object()->transform();
      return nullptr;
  }
  return nullptr;
}

void CameraShake::Begin(Kind k, float duration, float magnitude) {
  Run& r = runs_[static_cast<int>(k)];
  eng::Transform* t = Restored(k);
  if (!t) return;
  // While a run is on, the transform stands at a random offset, so reading it now would save the
  // wrong place: with rest x = 2 and a current x of 0.3, the object would end at 0.3.
  if (r.on) {
    stop_routine(r.routine);  // the first shake's restore point stays
  } else {
    r.restore = k == Kind::Angle ? t->local_euler_angles() : t->local_position();
  }
  r.on = true;
  r.routine = start_routine(Shaking(k, duration, magnitude));
  // Without a routine nothing would clear the flag later, and shaking() would stay true.
  if (!r.routine) r.on = false;
}

eng::Routine CameraShake::Shaking(Kind k, float duration, float magnitude) {
  Run& r = runs_[static_cast<int>(k)];
  float elapsed = 0.0f;
  // With duration 0.1 and frames of 0.04 s, elapsed goes 0, 0.04, 0.08, 0.12: three displacements,
  // then the restore. A duration of 0 goes straight to the restore.
  while (elapsed < duration) {
    const float a = eng::random().range_float(-1.0f, 1.0f);
    const float b = eng::random().range_float(-1.0f, 1.0f);
    // Looked up again on each pass, because the camera or obj may have gone during the wait; the
    // run then ends with nothing to put back.
    eng::Transform* back = Restored(k);
    if (!back) break;
    switch (k) {
      case Kind::Position:
        transform().set_local_position({a * magnitude, b * magnitude, r.restore.z});
        break;
      case Kind::Angle:
        back->set_local_euler_angles({r.restore.x, r.restore.y, a * magnitude});
        break;
      case Kind::SelfAtCamera:
        transform().set_local_position({a * magnitude, b * magnitude, back->local_position().z});
        break;
      case Kind::Camera:
        back->set_local_position({a * magnitude, b * magnitude, back->local_position().z});
        break;
    }
    elapsed += eng::Time::dt();
    co_await eng::NextFrame{};
  }
  if (eng::Transform* back = Restored(k)) {
    if (k == Kind::Angle) back->set_local_euler_angles(r.restore);
    else back->set_local_position(r.restore);
  }
  r.on = false;
}
