/*
 * Runs the fish's leap from timestamps: FishJump records the start and sets the animator trigger,
 * and update places the fish along the curve until 1 s has passed. Landing is the point where
 * pending work is picked up, both the delayed end of the reject frames and the ending glide. The
 * reject and ending methods therefore only set flags that update reads.
 */
#include "minigames/kits/letter_stream/Shared_FishController.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/render/particle_system.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "minigames/kits/letter_stream/ActorParts.h"

namespace {
// Hashed once for the class.
const uint32_t kJumpTrigger = eng::name_to_id("JumpTrigger");
const uint32_t kJumpTriggerSpecial = eng::name_to_id("JumpTriggerSpecial");
}  // namespace

void Shared_FishController::describe(eng::FieldBinder& b) {
  b.field("fishTransform", fishTransform);
  b.field("fishAnimator", fishAnimator);
  b.field("fishAnimationPlayer", fishAnimationPlayer);
  b.field("fishJumpAnimation", fishJumpAnimation);
  b.field("waterSplashParticle", waterSplashParticle);
  b.field("splashSounds", splashSounds);
  b.field("rejectAnimation", rejectAnimation);
}

void Shared_FishController::reflect(eng::ClassBuilder<Shared_FishController>& b) {
  b.method("FishJump", &Shared_FishController::FishJump)
      .method("PlayRejectAnimation", &Shared_FishController::PlayRejectAnimation)
      .method("ResumeFishAnimation", &Shared_FishController::ResumeFishAnimation)
      .method("TriggerWaterSplash", &Shared_FishController::TriggerWaterSplash)
      .method("TriggerEndGameEvents", &Shared_FishController::TriggerEndGameEvents);
}

void Shared_FishController::SetTrigger(uint32_t id) const {
  if (eng::Animator* a = fishAnimator.get()) a->set_trigger(id);
}

// A leap started at 10.0 turns into a double jump on a tap at 10.2, ignores one at 10.5 and allows
// a new leap from 11.0. lastActionTime begins at -1 so that a tap at time 0 is accepted.
void Shared_FishController::FishJump() {
  const float now = eng::Time::now();
  if (now - lastActionTime < 1.0f) {
    if (isJumping && now - jumpStartTime < 0.3f) {
      doubleJump = true;
      SetTrigger(kJumpTriggerSpecial);
    }
    return;
  }
  doubleJump = false;
  jumpEffector = 0.65f;
  jumpStartTime = lastActionTime = now;
  isJumping = true;
  SetTrigger(kJumpTrigger);
}

void Shared_FishController::update() {
  const float now = eng::Time::now();
  time = std::fmod(now, 1.0f);
  if (playRejectAnimation)
    if (Shared_AnimationPlayer* p = fishAnimationPlayer.get()) p->PlayClipManually(time, rejectAnimation);
  // From 0.65 the factor reaches 1 in 0.175 s, so the leap grows smoothly instead of snapping
  // higher.
  if (doubleJump) jumpEffector = eng::move_towards(jumpEffector, 1.0f, 2.0f * eng::Time::dt());
  if (!isJumping) return;
  const float s = now - jumpStartTime;
  if (eng::Transform* f = fishTransform.get()) {
    const eng::Vec3 p = f->local_position();
    // Where the curve gives 6, a factor of 0.65 puts y at 3.9 - 4.33 = -0.43; a curve value of 0
    // gives -4.33.
    f->set_local_position({p.x, fishJumpAnimation.evaluate(s) * jumpEffector - 4.33f, p.z});
  }
  // Checked after the position is set, so the fish still gets its pose for the landing update.
  if (s < 1.0f) return;
  isJumping = false;
  if (playRejectAnimation) invoke("ResumeFishAnimation", 1.0f);
  if (triggerEndingEvents && !ending_) start_routine(EndGameEvents());
}

eng::Routine Shared_FishController::EndGameEvents() {
  // Stays set, so later landings cannot start a second glide.
  ending_ = true;
  const eng::Transform* start = fishTransform.get();
  const eng::Vec3 from = start ? start->position() : transform().position();
  const eng::Vec3 to{0.0f, from.y, from.z};
  for (float k = 0.0f; k < 1.0f;) {
    // Capped and applied before the wait, so the last step lands exactly on the target: steps of
    // 0.4 give 0.4, 0.8 and 1.
    k = std::min(1.0f, k + eng::Time::dt());
    if (eng::Transform* f = fishTransform.get()) f->set_position(eng::lerp(from, to, k));
    co_await eng::NextFrame{};
  }
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true, .music = kits::EndOnce::Music::Keep});
  triggerEndingEvents = false;
}

void Shared_FishController::ResumeFishAnimation() {
  playRejectAnimation = false;
  if (Shared_AnimationPlayer* p = fishAnimationPlayer.get()) p->pauseAnimation = false;
}

void Shared_FishController::TriggerWaterSplash() {
  if (eng::ParticleSystem* p = waterSplashParticle.get()) p->play();
  PlayAnyOn(*object(), splashSounds);
}
