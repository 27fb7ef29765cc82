// Launches a ball with a 2D body on a ballistic arc that reaches a point in a given time, and
// puts it back. Two states: ready (canFire, ball kinematic at initialPos) and flying (ball dynamic,
// canFire false); a fire while flying is ignored.
// - First frame: initialPos = the ball's world (x, y); canFire = true.
// - FireWeaponAtTarget(target, t): the velocity under a gravity of -20 from initialPos to target
//   in t s, then FireWeapon(v, true). The ball reaches the target when its body falls at 20 u/s^2.
//   Our mend: with t <= 0 the helper's error is logged, nothing is fired and canFire stays.
// - FireWeapon(dir, reveredShot): ignored unless canFire; clears it; dir negated unless
//   reveredShot; rotation identity, velocity zero, constraints none, dynamic; velocity (dir.x, dir.y)
//   as a launch (RigidBody::set_launch_velocity). Our mend: the fixed physics step would otherwise
//   bring the ball g dt T / 2 (0.2) below the target after T; launched so, it arrives on it.
// - ResetProjectilePosition: velocity zero, kinematic, rotation frozen and identity, at
//   (initialPos, 0); canFire. ResetProjectile(delay), a routine: after delay the same reset with
//   canFire left false, and canFire 2 s later.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

namespace eng {
class Object;
class Transform;
}  // namespace eng

class Sandbox_MonsterTrajectory : public eng::Component {
  ENG_COMPONENT(Sandbox_MonsterTrajectory, eng::Component)
 public:
  static constexpr float kGravity = -20.0f;
  eng::Handle<eng::Object> projectile;
  eng::Vec2 initialPos{};
  bool canFire = false;
  eng::Handle<eng::Transform> target;  // scene data; not read

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;

  void FireWeaponAtTarget(eng::Vec2 targetPoint, float hitWithinTime);
  void FireWeapon(eng::Vec3 throwDirection, bool reveredShot);
  void ResetProjectilePosition();
  eng::Routine ResetProjectile(float delay);
  static eng::Vec3 ComputeVelocityToHitTargetAtTime(eng::Vec3 startPosition, eng::Vec3 targetPosition,
                                                    float gravity_negative, float timeToTargetPosition);
  static bool ComputeSpeedToReachTargetWithElevation(eng::Vec3 start, eng::Vec3 targetPosition, float g, float angle,
                                                     float& speed);
  static void reflect(eng::ClassBuilder<Sandbox_MonsterTrajectory>& b) {
    b.method("ResetProjectilePosition", &Sandbox_MonsterTrajectory::ResetProjectilePosition);
  }

 private:
  void PlaceReady();
};
