/*
 * Runs the rider in two loops: update handles the start gate, the forward run and the tap, while
 * on_physics_step moves the body through a jump and plants the flag. They meet in the jumping
 * flag, which update sets and the physics step clears. TriggerGameEndEvents only raises a request
 * that the physics step honours once no jump is under way; OnFlagEnter then halts the run.
 */
#include "minigames/kits/platformer/UniCycle_Controller.h"

#include "engine/anim/vector_player.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/platformer/Shared_PlatformController.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"

void UniCycle_Controller::describe(eng::FieldBinder& b) {
  b.field("forwardVelocity", forwardVelocity);
  b.field("jumpForce", jumpForce);
  b.field("jumpCurve", jumpCurve);
  b.field("jumpDuration", jumpDuration);
  b.field("groundLayer", groundLayer);
  b.field("animationPlayer", animationPlayer);
  b.field("jumpClip", jumpClip);
  b.field("rigidBody", rigidBody);
  b.field("flag", flag);
  b.field("starsOverHeadReference", starsOverHeadReference);
  b.field("jumpSFX", jumpSFX);
  b.field("landSFX", landSFX);
  b.field("disableGizmos", disableGizmos);
}

void UniCycle_Controller::PlayOnce(const std::shared_ptr<eng::AudioClip>& c) const {
  if (!c) return;
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->play_one_shot(c);
}

void UniCycle_Controller::update() {
  Shared_AnimationPlayer* anim = animationPlayer.get();
  if (!Shared_PlatformerGameManager::startGame) {
    // animPaused makes the pause and the later resume happen once per change of state instead of
    // every frame.
    if (!animPaused && anim) anim->PauseAnimation();
    animPaused = true;
    return;
  }
  if (animPaused) {
    if (anim) anim->ResumeAnimation();
    animPaused = false;
  }
  eng::RigidBody* body = rigidBody.get();
  if (!body) return;
  if (!forceStopMotion) Shared_PlatformController::RunForward(*body, transform(), forwardVelocity);
  // The ground ray comes after the cheaper tests, so it is cast only for a tap outside a jump.
  if (eng::Input::get().pressed() && !jumping && IsGrounded() && !forceStopMotion) {
    jumping = true;
    timeJumpStarted = eng::Time::now();
    jumpStartPos = body->position();
    PlayOnce(jumpSFX);
  }
}

void UniCycle_Controller::on_physics_step() {
  if (!Shared_PlatformerGameManager::startGame) return;
  eng::RigidBody* body = rigidBody.get();
  if (jumping) {
    // Progress from 0 to 1: 0.2 s into a 0.8 s jump gives 0.25. A duration of 0 counts as
    // finished, which avoids the division and ends the jump on its first step.
    const float t = jumpDuration > 0.0f ? (eng::Time::now() - timeJumpStarted) / jumpDuration : 1.0f;
    if (body) {
      const eng::Vec2 p = body->position();
      // The height is the take-off height plus the scaled curve, not a physics impulse. As the
      // target is a full position, x has to be advanced by hand or the rider would stop moving
      // forward while in the air.
      body->move_position({p.x + body->velocity().x * eng::Time::step_time(), jumpStartPos.y + jumpCurve.evaluate(t) * jumpForce});
    }
    if (Shared_AnimationPlayer* anim = animationPlayer.get()) anim->PlayClipManually(t, jumpClip);
    // Returning here also holds back the flag until the landing step.
    if (t < 1.0f) return;
    jumping = false;
    PlayOnce(landSFX);
    if (Shared_AnimationPlayer* anim = animationPlayer.get()) anim->ResumeAnimation();
  }
  if (setForceStop) AddFlag();
}

bool UniCycle_Controller::IsGrounded() const {
  const eng::RigidBody* body = rigidBody.get();
  return body && eng::raycast(body->position(), {0.0f, -1.0f}, 1.0f, static_cast<uint32_t>(groundLayer)).has_value();
}

void UniCycle_Controller::AddFlag() {
  if (flagAdded) return;
  // Set before the handles are checked, so planting is attempted once and not repeated on later
  // steps.
  flagAdded = true;
  eng::Transform* f = flag.get();
  const eng::RigidBody* body = rigidBody.get();
  if (!f || !body) return;
  // Ahead means toward -x: a rider at -50 gets the flag at -64.
  f->set_position({body->position().x - 14.0f, -1.42f, f->position().z});
  if (eng::VectorAnimationPlayer* a = f->object()->get_component_in_children<eng::VectorAnimationPlayer>()) a->play();
}

void UniCycle_Controller::OnFlagEnter() {
  // Stops both RunForward and new jumps in update; the velocity is cleared below because the body
  // would otherwise keep its last speed.
  forceStopMotion = true;
  if (Shared_AnimationPlayer* anim = eng::world().find_first<Shared_AnimationPlayer>()) anim->PauseAnimation();
  if (eng::RigidBody* body = rigidBody.get()) body->set_velocity({});
  end_.End({.playEndingSfx = true, .showMonster = true});
}

void UniCycle_Controller::OnObstacleHit() {
  if (eng::Object* s = starsOverHeadReference.get()) s->set_active(true);
}
