// The pick effects and the screen shake.
// - ParticleManager: the three play operations create their template (a prefab) at a world
//   point, unrotated; an unset template creates nothing. Registered as every kit scene service.
// - ParticleTimer, at every enable: with `destroyOnTimeOut` the object is destroyed `timer` s
//   later; otherwise it is deactivated `timer` s later (a pooled effect can be enabled again).
// - PoffParticels: SpawnPoff creates `Poff` at the item, unrotated; SpawnStarPoof(Basket) creates
//   `StarPoof` there, puts it under Basket keeping its world position, world z 0. Each poof is
//   destroyed 2 s after it was made by the world's own delayed destruction, so the item may go at
//   once.
// - CameraShake.Shake(duration, Magnitude): remembers the local position p, then every frame
//   while the elapsed time is below duration sets the local position to (a M, b M, p.z), a and b
//   uniform in [-1, 1] (around the local origin, not around p), and finally puts back p.
//   Our choice (a mend): the shake runs on the CameraShake component itself, whoever asks, so a
//   caller that goes away mid-shake cannot strand the object displaced; a shake asked for during
//   one replaces it and keeps the first one's restore point. The variants ShakeObj (obj's z angle
//   in [-M, M] degrees, angles put back), ShakeMainCamera (this object moved, the main camera's
//   local position put back) and ShakeMainCamera2 (the main camera itself) follow the same rule.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

namespace eng {
class Object;
class Transform;
}  // namespace eng

class ParticleManager : public eng::Component {
  ENG_COMPONENT(ParticleManager, eng::Component)
 public:
  static inline eng::Handle<ParticleManager> Ins;
  std::shared_ptr<eng::Prefab> ParticleSelectCurrect;
  std::shared_ptr<eng::Prefab> ParticleSelectIncurrect;
  std::shared_ptr<eng::Prefab> Particle01;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void PlayParticleSelectCurrect(eng::Vec3 pos) { Spawn(ParticleSelectCurrect, pos); }
  void PlayParticleSelectIncurrect(eng::Vec3 pos) { Spawn(ParticleSelectIncurrect, pos); }
  void PlayParticleParticle01(eng::Vec3 pos) { Spawn(Particle01, pos); }
  void HandleOnStopGameChanged(int) {}
  static void reflect(eng::ClassBuilder<ParticleManager>& b);

 private:
  static void Spawn(const std::shared_ptr<eng::Prefab>& p, eng::Vec3 pos);
};

class ParticleTimer : public eng::Component {
  ENG_COMPONENT(ParticleTimer, eng::Component)
 public:
  float timer = 0.0f;
  bool destroyOnTimeOut = false;

  void describe(eng::FieldBinder& b) override {
    b.field("timer", timer);
    b.field("destroyOnTimeOut", destroyOnTimeOut);
  }
  void on_enable() override;

 private:
  eng::Routine DisableAfter(float seconds);
};

class PoffParticels : public eng::Component {
  ENG_COMPONENT(PoffParticels, eng::Component)
 public:
  std::shared_ptr<eng::Prefab> Poff;
  std::shared_ptr<eng::Prefab> StarPoof;
  static constexpr float kPoofLife = 2.0f;

  void describe(eng::FieldBinder& b) override {
    b.field("Poff", Poff);
    b.field("StarPoof", StarPoof);
  }
  // Each returns the poof made (null without a template).
  eng::Object* SpawnPoff();
  eng::Object* SpawnStarPoof(eng::Transform* Basket);
  void SpawnPoffByName() { SpawnPoff(); }
  static void reflect(eng::ClassBuilder<PoffParticels>& b) {
    b.method("SpawnPoff", &PoffParticels::SpawnPoffByName);
  }
};

class CameraShake : public eng::Component {
  ENG_COMPONENT(CameraShake, eng::Component)
 public:
  static inline eng::Handle<CameraShake> Ins;
  eng::Handle<eng::Transform> obj;

  void describe(eng::FieldBinder& b) override { b.field("obj", obj); }
  void on_create() override;

  void Shake(float duration, float Magnitude) { Begin(Kind::Position, duration, Magnitude); }
  void ShakeObj(float duration, float Magnitude) { Begin(Kind::Angle, duration, Magnitude); }
  void ShakeMainCamera(float duration, float Magnitude) { Begin(Kind::SelfAtCamera, duration, Magnitude); }
  void ShakeMainCamera2(float duration, float Magnitude) { Begin(Kind::Camera, duration, Magnitude); }
  bool shaking() const;

 private:
  enum class Kind { Position, Angle, SelfAtCamera, Camera };
  struct Run {
    bool on = false;
    eng::Vec3 restore{};
    eng::RoutineHandle routine;
  };
  Run runs_[4];
  void Begin(Kind k, float duration, float magnitude);
  // The transform a kind puts back at its end.
  eng::Transform* Restored(Kind k) const;
  eng::Routine Shaking(Kind k, float duration, float magnitude);
};
