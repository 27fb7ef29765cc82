/*
 * Drives the runner from two callbacks that share the jumping flag. update pushes the body, starts
 * a jump on a press and advances the run loop while no jump is under way. on_physics_step sets the
 * height and the frame during a jump and clears the flag at its end, which hands the animation
 * back to update. Both wait for the game manager's startGame, and both write frm, which ShowFrame
 * passes to the vector clip.
 */
#include "minigames/kits/platformer/Shared_PlatformController.h"

#include <cmath>

#include "engine/anim/vector_player.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/platformer/Shared_ObstacleObject.h"
#include "minigames/kits/platformer/Shared_PlatformCameraController.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"

void Shared_PlatformController::describe(eng::FieldBinder& b) {
  b.field("runAnim", runAnim);
  b.field("actionAnim", actionAnim);
  b.field("gafAnimation", gafAnimation);
  b.field("forwardVelocity", forwardVelocity);
  b.field("jumpForce", jumpForce);
  b.field("jumpCurve", jumpCurve);
  b.field("jumpDuration", jumpDuration);
  b.field("groundLayer", groundLayer);
  b.field("rigidBody", rigidBody);
  b.field("starsOverHeadReference", starsOverHeadReference);
  b.field("jumpSound", jumpSound);
  b.field("jumpLand", jumpLand);
  b.field("specialEvent", specialEvent);
  b.field("disableGizmos", disableGizmos);
}

void Shared_PlatformController::reflect(eng::ClassBuilder<Shared_PlatformController>& b) {
  b.method("TriggerObstacleHitEvents", &Shared_PlatformController::TriggerObstacleHitEvents)
      .method("TriggerGameEndEvents", &Shared_PlatformController::TriggerGameEndEvents)
      .method("SpecialEvent", &Shared_PlatformController::SpecialEvent);
}

void Shared_PlatformController::RunForward(eng::RigidBody& body, const eng::Transform& t, float forwardVelocity) {
  const eng::Vec3 r = t.right();
  body.add_force(eng::Vec2{-r.x, -r.y} * (forwardVelocity * 3.0f));
  const eng::Vec2 v = body.velocity();
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  // Scaling the whole vector keeps its direction, so the limit covers vertical speed too. With
  // forwardVelocity 5, a velocity of (-6, -8) has length 10 and becomes (-3, -4).
  if (len > forwardVelocity && len > 0.0f) body.set_velocity(v * (forwardVelocity / len));
}

void Shared_PlatformController::PlayOnce(const std::shared_ptr<eng::AudioClip>& c) const {
  if (!c) return;
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->play_one_shot(c);
}

void Shared_PlatformController::ShowFrame() {
  if (eng::VectorAnimationPlayer* p = gafAnimation.get()) p->set_frame(static_cast<int>(frm));
}

void Shared_PlatformController::on_first_frame() {
  // Shows the first run frame before the game starts, since update returns early until then.
  frm = runAnim.startFrame;
  ShowFrame();
}

void Shared_PlatformController::update() {
  if (!Shared_PlatformerGameManager::startGame) return;
  eng::RigidBody* body = rigidBody.get();
  // The push goes on during a jump, because on_physics_step reads the body's x velocity to carry
  // it forward.
  if (body) RunForward(*body, transform(), forwardVelocity);
  if (eng::Input::get().pressed()) {
    // A press during a jump is dropped, not kept for the landing.
    if (jumping) return;
    if (body && IsGrounded() && !disableJumping) {
      jumping = true;
      PlayOnce(jumpSound);
      timeJumpStarted = eng::Time::now();
      jumpStartPos = body->position();
    }
  }
  if (jumping) return;
  deltaTimeTotal += eng::Time::dt();
  if (deltaTimeTotal > playFrameEach) {
    // Subtracting keeps the remainder: 0.04 s saved plus a frame of 0.03 s gives one advance and
    // leaves 0.02 s.
    deltaTimeTotal -= playFrameEach;
    frm += 1;
    // endFrame itself is shown before the wrap: a range of 10 to 12 runs 10, 11, 12, 10.
    if (frm > runAnim.endFrame) frm = runAnim.startFrame;
  }
  ShowFrame();
}

void Shared_PlatformController::on_physics_step() {
  if (!Shared_PlatformerGameManager::startGame || !jumping) return;
  eng::RigidBody* body = rigidBody.get();
  // A jumpDuration of zero gives t = 1, so the jump ends in its first physics step and nothing is
  // divided by zero.
  const float t = jumpDuration > 0.0f ? (eng::Time::now() - timeJumpStarted) / jumpDuration : 1.0f;
  if (body) {
    const eng::Vec2 p = body->position();
    // The height is measured from the start of the jump, not added up step by step: start y 2,
    // jumpForce 5 and a curve value of 0.6 give y 5.
    body->move_position({p.x + body->velocity().x * eng::Time::step_time(), jumpStartPos.y + jumpCurve.evaluate(t) * jumpForce});
  }
  // For frames 20 to 25 the span is 5; at t = 0.5 the product 2.5 rounds to 2, which shows frame
  // 22.
  const float span = static_cast<float>(actionAnim.endFrame) - static_cast<float>(actionAnim.startFrame);
  // nearbyint keeps the default rounding mode: halves go to the even neighbour.
  frm = static_cast<uint32_t>(static_cast<float>(actionAnim.startFrame) + std::nearbyint(t * span));
  ShowFrame();
  jumpTime = t;
  // The jump ends by time alone, without a test for ground.
  if (t >= 1.0f) {
    PlayOnce(jumpLand);
    jumping = false;
    jumpTime = 0.0f;
  }
}

bool Shared_PlatformController::IsGrounded() const {
  const eng::RigidBody* body = rigidBody.get();
  if (!body) return false;
  // The ray starts at the body's position, so a body placed more than 0.5 above the ground does
  // not count as grounded.
  return eng::raycast(body->position(), {0.0f, -1.0f}, 0.5f, static_cast<uint32_t>(groundLayer)).has_value();
}

void Shared_PlatformController::TriggerObstacleHitEvents() {
  // The product is (2250, 0), a push toward +x and so against a run toward -x.
  if (eng::RigidBody* body = rigidBody.get()) body->add_force(eng::Vec2{-45.0f, 0.0f} * -50.0f);
  if (eng::Object* s = starsOverHeadReference.get()) s->set_active(true);
}

void Shared_PlatformController::TriggerGameEndEvents() {
  end_.End({.showMonster = true, .music = kits::EndOnce::Music::Keep});
  if (specialEvent) SpecialEvent();
}

void Shared_PlatformController::SpecialEvent() {
  // With jumping off the runner could not clear an obstacle, so the obstacles are switched off as
  // well. The stopped camera stays put while update can still push the runner on.
  disableJumping = true;
  for (Shared_ObstacleObject* o : eng::world().find_all<Shared_ObstacleObject>()) o->object()->set_active(false);
  if (Shared_PlatformCameraController* c = eng::world().find_first<Shared_PlatformCameraController>()) c->stop = true;
}
