// The flyer of the tap-to-fly family, on a 2D dynamic body. Virtual slots in order: the first-frame
// step, the per-frame step, the collision step (a derived flyer calls the last before its own work).
// - First frame: subscribes to Game1ManagerFaa.OnStopGame (when there is one), remembers the body's
//   gravity scale as TempGravity and sets it to 0, and turns to downRotation (-25 degrees): the
//   flyer hangs until the first tap.
// - Per frame, skipped while an instruction plays: a press (not after the game) plays the tap sound
//   (TapSound), restores the gravity, puts a slowed time scale back to 1 and, below y 4.5, turns to
//   forwardRotation, zeroes the velocity and adds (0, TapForce) as a continuous force once. Then it
//   always turns toward downRotation by tiltSmooth x frame time.
// - A trigger tagged "DeadZone" takes the body out of the simulation for good.
// - Collision step: time scale 0.5 after the game, else 0.99 (until the next tap).
// - HitAnimation: every routine stopped, then 0.17 down at once and again after each 0.01 s wait
//   while the frame times summed stay within 0.2 s.
// Our choice (a mend): the flyer puts the time scale back to 1 when it is disabled or destroyed, so
// a slowed clock never outlives the game.
#pragma once

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

namespace eng {
class RigidBody;
class Transform;
}  // namespace eng

class TapContrroller : public eng::Component {
  ENG_COMPONENT(TapContrroller, eng::Component)
 public:
  float TapForce = 10.0f;
  float tiltSmooth = 5.0f;
  eng::Handle<eng::RigidBody> rigidbody;
  float TempGravity = 0.0f;
  eng::Quat downRotation = eng::Quat::identity();
  eng::Quat forwardRotation = eng::Quat::identity();
  bool FineshedGame = false;
  bool TapSound = false;
  eng::Vec3 startPos{};

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_collision_enter(const eng::Collision& c) override;
  void on_trigger_enter(const eng::ContactInfo& other) override;
  void on_disable() override;

  void HitAnimation();
  void HandleOnStopGameChanged(int);
  static void reflect(eng::ClassBuilder<TapContrroller>& b) {
    b.method("HitAnimation", &TapContrroller::HitAnimation)
        .method("HandleOnStopGameChanged", &TapContrroller::HandleOnStopGameChanged);
  }

 protected:
  // A press's work (not after the game): the tap sound, the gravity and the time scale back, and
  // below `ceiling` the forward turn, a zeroed velocity and (0, TapForce) for one step.
  void Tap(float ceiling);
};

namespace kits {
// The family's hit routine on `t` (started by the flyer that owns it, so it ends with the flyer).
eng::Routine DropOnHit(eng::Transform& t);
}  // namespace kits
