/*
 * Drives a cat that runs by physics force while a wool ball rolls along with it. update moves the
 * wool, pushes the body and reads the tap; Jump gives one impulse and leaves the end of the jump
 * to a timer. woolScale is a target which pickups raise and update approaches, and stopForce
 * suspends the push during a knock-back. StopPlayer starts a routine that lets the cat run on
 * until it is low enough and grounded, and then forceStopPlayer freezes wool and cat before the
 * end screen.
 */
#include "minigames/runner/platformers/CatPlatform_Controller.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"
#include "minigames/runner/platformers/RunnerParts.h"

void CatPlatform_Controller::describe(eng::FieldBinder& b) {
  b.field("forwardVelocity", forwardVelocity);
  b.field("jumpForce", jumpForce);
  b.field("jumpDuration", jumpDuration);
  b.field("groundLayer", groundLayer);
  b.field("sitIdle", sitIdle);
  b.field("sitToRunning", sitToRunning);
  b.field("runningLoop", runningLoop);
  b.field("jump", jump);
  b.field("jumpAnimSpeed", jumpAnimSpeed);
  b.field("runningAnimSpeed", runningAnimSpeed);
  b.field("rigidBody", rigidBody);
  b.field("capsuleCollider2D", capsuleCollider2D);
  b.field("catAnimation", catAnimation);
  b.field("starsOverHeadReference", starsOverHeadReference);
  b.field("flag", flag);
  b.field("woolTransformParent", woolTransformParent);
  b.field("woolTransform", woolTransform);
  b.field("catLegTransform", catLegTransform);
  b.field("woolOffset", woolOffset);
  b.field("jumpSFX", jumpSFX);
  b.field("landSFX", landSFX);
}

void CatPlatform_Controller::reflect(eng::ClassBuilder<CatPlatform_Controller>& b) {
  b.method("StartRunningAnimation", &CatPlatform_Controller::StartRunningAnimation)
      .method("OnItemPickup", &CatPlatform_Controller::OnItemPickup)
      .method("OnLetterPickUp", &CatPlatform_Controller::OnLetterPickUp)
      .method("StopPlayer", &CatPlatform_Controller::StopPlayer)
      .method("GoToNextScene", &CatPlatform_Controller::GoToNextScene)
      .method("AfterJumpEnds", &CatPlatform_Controller::AfterJumpEnds);
}

namespace {
eng::Vec2 LocalXY(const eng::Transform& t) { return {t.local_position().x, t.local_position().y}; }
}  // namespace

// The scene's own wool scale becomes the starting target, so the ball keeps its size until the
// first pickup; the positions are kept for IEStopPlayer to restore.
void CatPlatform_Controller::on_create() {
  if (eng::Transform* w = woolTransform.get()) {
    woolScale = {w->local_scale().x, w->local_scale().y};
    woolStartPosition = LocalXY(*w);
  }
  if (eng::Transform* p = woolTransformParent.get()) woolParentStartPosition = LocalXY(*p);
}

bool CatPlatform_Controller::IsGrounded() const {
  return platformers::RayHits(rigidBody.get(), {0.0f, -1.0f}, 1.0f, groundLayer);
}

bool CatPlatform_Controller::CanJump() const {
  return !platformers::RayHits(rigidBody.get(), {0.0f, 1.0f}, 4.0f, groundLayer);
}

void CatPlatform_Controller::update() {
  platformers::DebugReload();
  const float dt = eng::Time::dt();
  eng::RigidBody* body = rigidBody.get();
  if (!forceStopPlayer) {
    eng::Transform* wool = woolTransform.get();
    if (eng::Transform* p = woolTransformParent.get()) {
      const float leg = catLegTransform.get() ? catLegTransform.get()->local_position().x : 0.0f;
      p->set_local_position({woolOffset.x - leg, p->local_position().y, 0.0f});
    }
    if (wool) {
      const eng::Vec3 s = wool->local_scale();
      // A blend by frame time closes about 1/60 of the remaining gap per frame at 60 frames a
      // second, so the ball swells gradually after a pickup.
      const eng::Vec2 k = eng::lerp(eng::Vec2{s.x, s.y}, woolScale, dt);
      wool->set_local_scale({k.x, k.y, 0.0f});
    }
    // Held back during a knock-back: the clamp below has 0 as its lower bound and would wipe out
    // the backward speed of the throw.
    if (!stopForce && Shared_PlatformerGameManager::startGame && body) {
      const eng::Vec3 r = transform().right();
      body->add_force(eng::Vec2{r.x, r.y} * (forwardVelocity * 3.0f));
      const eng::Vec2 v = body->velocity();
      body->set_velocity({std::clamp(v.x, 0.0f, forwardVelocity), v.y});
      if (wool) {
        const eng::Vec3 s = wool->local_scale();
        const float size = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
        // A larger ball turns more slowly: at scale length 3 it makes 900 degrees a second, at 4
        // it makes 675. The z scale was set to 0 above, so the length comes from x and y.
        if (size > 0.0f) wool->rotate({0.0f, 0.0f, -900.0f * dt / (size / 3.0f)});
      }
    }
  }
  platformers::EndKnockBack(body, stopForce, collidePosition);
  if (eng::Input::get().pressed() && !jumping && IsGrounded() && CanJump() && Shared_PlatformerGameManager::startGame &&
      !Shared_PlatformerGameManager::GameEnded)
    Jump();
}

void CatPlatform_Controller::Jump() {
  jumping = true;
  timeJumpStarted = eng::Time::now();
  eng::RigidBody* body = rigidBody.get();
  if (body) jumpStartPos = body->position();
  platformers::PlayOnce(*object(), jumpSFX);
  Shared_AnimationPlayer* anim = catAnimation.get();
  if (anim) anim->PlayClipSequence(jump, runningLoop, false);
  if (body) body->add_force({0.0f, jumpForce}, eng::ForceMode::Impulse);
  // The jump is over when this timer fires, not when the cat touches ground, so jumpDuration has
  // to fit the flight that jumpForce gives; the landing sound and the return to runningAnimSpeed
  // wait for it too.
  invoke("AfterJumpEnds", jumpDuration);
  if (anim) anim->speed = jumpAnimSpeed;
}

void CatPlatform_Controller::AfterJumpEnds() {
  jumping = false;
  platformers::PlayOnce(*object(), landSFX);
  if (Shared_AnimationPlayer* anim = catAnimation.get()) anim->speed = runningAnimSpeed;
}

void CatPlatform_Controller::StartRunningAnimation() {
  if (Shared_AnimationPlayer* anim = catAnimation.get()) {
    anim->PlayClipSequence(sitToRunning, runningLoop, false);
    anim->speed = runningAnimSpeed;
  }
}

void CatPlatform_Controller::OnItemPickup() {
  // The 1 is the run direction, toward +x; the monster passes -1.
  platformers::KnockBack(rigidBody.get(), 1.0f, stopForce, collidePosition, starsOverHeadReference.get());
}

void CatPlatform_Controller::OnLetterPickUp() {
  // Starting at (1, 1), five pickups give (2.75, 2.75) with length 3.89; the sixth gives 3.1 each,
  // length 4.38, and is scaled back to about 2.83 each.
  woolScale += eng::Vec2{0.35f, 0.35f};
  const float len = std::sqrt(woolScale.x * woolScale.x + woolScale.y * woolScale.y);
  if (len > 4.0f) woolScale = woolScale * (4.0f / len);
}

void CatPlatform_Controller::StopPlayer() {
  if (stopping_) return;
  // forceStopPlayer cannot serve as this guard, because it stays false while the routine waits for
  // the landing.
  stopping_ = true;
  start_routine(IEStopPlayer());
}

eng::Routine CatPlatform_Controller::IEStopPlayer() {
  while (!IsGrounded() || transform().local_position().y > -2.0f) co_await eng::NextFrame{};
  if (eng::Transform* wool = woolTransform.get()) {
    // The tweens go first, or one still running could move the wool away from the home position
    // set next.
    eng::tweens().pause_target(wool);
    eng::tweens().kill_target(wool);
    wool->set_local_position({woolStartPosition.x, woolStartPosition.y, wool->local_position().z});
  }
  if (eng::Transform* p = woolTransformParent.get())
    p->set_local_position({woolParentStartPosition.x, woolParentStartPosition.y, p->local_position().z});
  forceStopPlayer = true;
  if (eng::RigidBody* body = rigidBody.get()) {
    body->set_velocity({});
    body->set_body_type(eng::BodyType::Static);
  }
  if (Shared_AnimationPlayer* anim = catAnimation.get()) anim->PlayClip(sitIdle);
  invoke("GoToNextScene", 1.5f);
}

void CatPlatform_Controller::GoToNextScene() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true, .music = kits::EndOnce::Music::StopAfter});
}
