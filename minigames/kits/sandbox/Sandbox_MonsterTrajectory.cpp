/*
 * Launches a projectile from its rest position and puts it back for the next shot.
 * FireWeaponAtTarget turns a point and a flight time into a velocity, and FireWeapon applies it
 * and clears canFire. The reset methods share PlaceReady and set canFire again, at once or after a
 * delay, so a second shot cannot start in between.
 */
#include "minigames/kits/sandbox/Sandbox_MonsterTrajectory.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "minigames/kits/sandbox/ProjectileHelper.h"

void Sandbox_MonsterTrajectory::describe(eng::FieldBinder& b) {
  b.field("projectile", projectile);
  b.field("initialPos", initialPos);
  b.field("canFire", canFire);
  b.field("target", target);
}

// The projectile's placed position replaces any initialPos from scene data; without a projectile
// that value stays. canFire becomes true whatever the scene stored.
void Sandbox_MonsterTrajectory::on_first_frame() {
  if (eng::Object* p = projectile.get()) {
    const eng::Vec3 w = p->transform().position();
    initialPos = {w.x, w.y};
  }
  canFire = true;
}

eng::Vec3 Sandbox_MonsterTrajectory::ComputeVelocityToHitTargetAtTime(eng::Vec3 startPosition, eng::Vec3 targetPosition,
                                                                      float gravity_negative, float timeToTargetPosition) {
  return ProjectileHelper::ComputeVelocityToHitTargetAtTime(startPosition, targetPosition, gravity_negative,
                                                            timeToTargetPosition);
}

bool Sandbox_MonsterTrajectory::ComputeSpeedToReachTargetWithElevation(eng::Vec3 start, eng::Vec3 targetPosition,
                                                                       float g, float angle, float& speed) {
  return ProjectileHelper::ComputeSpeedToReachTargetWithElevation(start, targetPosition, g, angle, speed);
}

// The velocity is solved from initialPos, not from where the projectile is now, so the aim holds
// only when it rests there.
void Sandbox_MonsterTrajectory::FireWeaponAtTarget(eng::Vec2 targetPoint, float hitWithinTime) {
  const eng::Vec3 v = ComputeVelocityToHitTargetAtTime({initialPos.x, initialPos.y, 0},
                                                       {targetPoint.x, targetPoint.y, 0}, kGravity, hitWithinTime);
  // The helper has already logged the bad time; returning here keeps its zero velocity from using
  // up the shot.
  if (!(hitWithinTime > 0.0f)) return;
  FireWeapon(v, true);
}

void Sandbox_MonsterTrajectory::FireWeapon(eng::Vec3 throwDirection, bool reveredShot) {
  if (!canFire) return;
  eng::Object* p = projectile.get();
  if (!p) return;
  // Cleared only once a projectile is found, so a call without one leaves the launcher ready.
  canFire = false;
  // With reveredShot false the vector is treated as a pull and negated: (3, 4) launches toward
  // (-3, -4).
  if (!reveredShot) throwDirection = throwDirection * -1.0f;
  p->transform().set_rotation(eng::Quat::identity());
  if (auto* rb = p->get_component<eng::RigidBody>()) {
    rb->set_velocity({0, 0});
    // Undoes the frozen rotation and kinematic type left by PlaceReady; the body must be dynamic
    // again for gravity to bend its flight.
    rb->clear_constraints();
    rb->set_body_type(eng::BodyType::Dynamic);
    rb->set_launch_velocity({throwDirection.x, throwDirection.y});
  }
}

// Leaves canFire alone, so each caller decides when firing is allowed again. The kinematic body
// stays at initialPos instead of falling while it waits.
void Sandbox_MonsterTrajectory::PlaceReady() {
  eng::Object* p = projectile.get();
  if (!p) return;
  if (auto* rb = p->get_component<eng::RigidBody>()) {
    rb->set_velocity({0, 0});
    rb->set_angular_velocity(0);
    rb->set_body_type(eng::BodyType::Kinematic);
    rb->set_freeze_rotation(true);
  }
  p->transform().set_rotation(eng::Quat::identity());
  p->transform().set_position({initialPos.x, initialPos.y, 0});
}

void Sandbox_MonsterTrajectory::ResetProjectilePosition() {
  PlaceReady();
  canFire = true;
}

// The projectile is back after `delay`, but firing waits 2 s more: a delay of 1 allows the next
// shot about 3 s after the start.
eng::Routine Sandbox_MonsterTrajectory::ResetProjectile(float delay) {
  co_await eng::Seconds{delay};
  PlaceReady();
  co_await eng::Seconds{2.0};
  canFire = true;
}
