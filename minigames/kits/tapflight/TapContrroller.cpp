/*
 * Moves the flyer: each press gives it a fresh upward push, and between presses it tips slowly
 * nose-down. The body hangs without gravity until the first Tap restores the scale saved in
 * TempGravity. FineshedGame, set by the stop handler, closes Tap for good and changes what a
 * collision does to the global time scale. That scale is shared with the whole game, so it is
 * reset on disable.
 */
#include "minigames/kits/tapflight/TapContrroller.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/tapflight/Game1ManagerFaa.h"

namespace {
constexpr float kCeiling = 4.5f;
constexpr float kHitDrop = 0.17f;
}  // namespace

void TapContrroller::describe(eng::FieldBinder& b) {
  b.field("TapForce", TapForce);
  b.field("tiltSmooth", tiltSmooth);
  b.field("rigidbody", rigidbody);
  b.field("TempGravity", TempGravity);
  b.field("downRotation", downRotation);
  b.field("forwardRotation", forwardRotation);
  b.field("FineshedGame", FineshedGame);
  b.field("TapSound", TapSound);
  b.field("startPos", startPos);
}

void TapContrroller::on_first_frame() {
  if (Game1ManagerFaa* m = Game1ManagerFaa::Instance.get())
    m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
  rigidbody = eng::Handle<eng::RigidBody>(object()->get_component<eng::RigidBody>());
  downRotation = eng::Quat::euler(0, 0, -25);
  forwardRotation = eng::Quat::euler(0, 0, 0);
  if (eng::RigidBody* rb = rigidbody.get()) {
    // Saved before the zeroing; in the other order Tap would restore 0 and the flyer would never
    // fall.
    TempGravity = rb->gravity_scale();
    rb->set_gravity_scale(0);
  }
  transform().set_rotation(downRotation);
}

void TapContrroller::update() {
  if (MinigameHost().IsTutorialPlaying()) return;
  if (eng::Input::get().pressed()) Tap(kCeiling);
  // Turns by a share of the remaining angle: with tiltSmooth 5 and a 0.02 s frame that is a tenth,
  // so from 0 degrees the first step is about -2.5.
  transform().set_rotation(eng::slerp(transform().rotation(), downRotation, tiltSmooth * eng::Time::dt()));
}

void TapContrroller::Tap(float ceiling) {
  if (FineshedGame) return;
  if (TapSound)
    if (SoundManagerFaaGame1* s = SoundManagerFaaGame1::Ins.get()) s->PlayHitTapGameSound();
  eng::RigidBody* rb = rigidbody.get();
  if (rb) rb->set_gravity_scale(TempGravity);
  // Catches both slowed values set on collision, 0.99 as well as 0.5.
  if (eng::Time::time_scale() < 1) eng::Time::set_time_scale(1);
  if (transform().position().y < ceiling) {
    transform().set_rotation(forwardRotation);
    if (rb) {
      // Clears the falling speed first, so each tap lifts equally however fast the flyer was
      // dropping.
      rb->set_velocity({0, 0});
      rb->add_force({0, TapForce});
    }
  }
}

void TapContrroller::on_trigger_enter(const eng::ContactInfo& other) {
  if (!other.compare_tag("DeadZone")) return;
  if (eng::RigidBody* rb = rigidbody.get()) rb->set_simulated(false);
}

// After the game Tap returns early, so 0.5 then lasts until on_disable.
void TapContrroller::on_collision_enter(const eng::Collision&) { eng::Time::set_time_scale(FineshedGame ? 0.5f : 0.99f); }

void TapContrroller::on_disable() { eng::Time::set_time_scale(1); }

void TapContrroller::HandleOnStopGameChanged(int) {
  if (eng::RigidBody* rb = rigidbody.get()) {
    rb->set_gravity_scale(0);
    rb->set_velocity({0, 0});
  }
  FineshedGame = true;
}

void TapContrroller::HitAnimation() {
  // Ends a drop still in progress, so that two hits do not add up.
  stop_all_routines();
  start_routine(kits::DropOnHit(transform()));
}

// Holds the transform by reference across its waits, so the transform must outlive the routine.
eng::Routine kits::DropOnHit(eng::Transform& t) {
  t.set_position(t.position() - eng::Vec3{0, kHitDrop, 0});
  float elapsed = 0;
  while (true) {
    co_await eng::Seconds{0.01};
    elapsed += eng::Time::dt();
    // The number of drops follows the frame rate: at steady 0.03 s frames six pass (0.18) and the
    // seventh stops at 0.21, so with the first drop the flyer sinks 7 x 0.17 = 1.19.
    if (elapsed > 0.2f) break;
    t.set_position(t.position() - eng::Vec3{0, kHitDrop, 0});
  }
}
