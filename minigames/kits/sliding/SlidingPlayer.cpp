/*
 * Runs a 2D side-view character from hooks that share one rigid body and a set of flags and
 * timers. The frame step handles the instruction hold and passes ground work to RunOnGround, the
 * physics step carries out the jump, and the late step tilts the art. Jump itself moves nothing:
 * it sets NumThisJump and endTime, and the physics step lifts the body until that time. Stop
 * switches off running, lifting and tilting between StopPlayerRunning and ResumePlayerRunning.
 * startRollState likewise only leaves values behind, for the next grounded frame and for
 * endRollState to use.
 */
#include "minigames/kits/sliding/SlidingPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/sliding/SlidingGameManager.h"

bool SlidingPlayer::InstructionPlays() {
  return MinigameHost().IsTutorialPlaying();
}

void SlidingPlayer::describe(eng::FieldBinder& b) {
  b.field("characterAnim", characterAnim);
  b.field("idleAnim", idleAnim);
  b.field("RunningAnim", RunningAnim);
  b.field("rollingAnim", rollingAnim);
  b.field("clip", clip);
  b.field("rollingClip", rollingClip);
  b.field("MinFPS", MinFPS);
  b.field("OnRope", OnRope);
  b.field("ForwardVelocity", ForwardVelocity);
  b.field("maxSpeed", maxSpeed);
  b.field("rb", rb);
  b.field("ps", ps);
  b.field("FORCE", FORCE);
  b.field("MinRotation", MinRotation);
  b.field("MaxRotation", MaxRotation);
  b.field("curentRotation", curentRotation);
  b.field("AllowDoubleJump", AllowDoubleJump);
  b.field("jumpForce", jumpForce);
  b.field("jumpDuration", jumpDuration);
  b.field("groundLayer", groundLayer);
  b.field("starsOverHeadReference", starsOverHeadReference);
  b.field("birdsSoundEffect", birdsSoundEffect);
  b.field("playerJumpSFX", playerJumpSFX);
  b.field("playerLandingSFX", playerLandingSFX);
  b.field("flagParticle", flagParticle);
  b.field("boostDuration", boostDuration);
}

// Methods are registered under string names. DisplayStarsOverHead schedules hideStarsOverHead by
// such a name, so a rename has to change both places.
void SlidingPlayer::reflect(eng::ClassBuilder<SlidingPlayer>& b) {
  b.method("AddForceBackward", &SlidingPlayer::AddForceBackward)
      .method("Jump", &SlidingPlayer::Jump)
      .method("DisplayStarsOverHead", &SlidingPlayer::DisplayStarsOverHead)
      .method("hideStarsOverHead", &SlidingPlayer::hideStarsOverHead)
      .method("StopPlayer", &SlidingPlayer::StopPlayer)
      .method("ResumePlayerRunning", &SlidingPlayer::ResumePlayerRunning)
      .method("startRollState", &SlidingPlayer::startRollState)
      .method("endRollState", &SlidingPlayer::endRollState);
}

void SlidingPlayer::Show(const eng::Handle<eng::Object>& o, bool on) {
  if (eng::Object* x = o.get()) x->set_active(on);
}

void SlidingPlayer::PlayOnce(const std::shared_ptr<eng::AudioClip>& c) const {
  if (!c) return;
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->play_one_shot(c);
}

void SlidingPlayer::on_enable() {
  eng::RigidBody* body = rb.get();
  if (body) body->set_simulated(true);
  circle_ = eng::Handle<eng::CircleCollider>(object()->get_component<eng::CircleCollider>());
  // Overwrites whatever value the scene bound to FORCE through describe, so tuning it in the scene
  // has no effect.
  FORCE = {-45.0f, 5.0f};
  if (body && InstructionPlays()) body->set_simulated(false);
}

bool SlidingPlayer::IsGrounded() const {
  const eng::Vec3 p = transform().position();
  eng::Vec2 from{p.x, p.y};
  if (const eng::CircleCollider* c = circle_.get()) {
    from.x += c->offset().x;
    from.y += c->offset().y + 0.5f * c->radius();
  }
  return eng::raycast(from, {0.0f, -1.0f}, 1.2f, static_cast<uint32_t>(groundLayer)).has_value();
}

void SlidingPlayer::update() {
  eng::RigidBody* body = rb.get();
  if (InstructionPlays()) {
    if (body && body->is_dynamic() && IsGrounded()) {
      Show(RunningAnim, false);
      body->set_body_type(eng::BodyType::Static);
    }
    return;
  }
  const bool finished = SlidingGameManager::finishedCollecting;
  // Any static body is woken here until the goal is reached. The static body set by StopPlayer
  // therefore lasts only while finishedCollecting is true.
  if (body && body->body_type() == eng::BodyType::Static && !finished) {
    Show(RunningAnim, true);
    body->set_body_type(eng::BodyType::Dynamic);
  }
  if (body && !finished) {
    const eng::Vec2 v = body->velocity();
    // A body at exactly zero velocity is shifted 0.2 toward +x each frame until it moves again.
    // That is against the push of an unrotated character, which goes toward -x.
    if (v.x == 0.0f && v.y == 0.0f) transform().set_position(transform().position() + eng::Vec3{0.2f, 0.0f, 0.0f});
  }
  RunOnGround(object()->get_component<eng::AudioSource>());
}

bool SlidingPlayer::RunOnGround(eng::AudioSource* landingSource) {
  eng::RigidBody* body = rb.get();
  const bool grounded = IsGrounded();
  // Static, so it is shared by every runner: the last one to update decides the value.
  IsGroundedGlobal = grounded;
  if (!grounded || gameEnded || Stop) {
    landing = false;
    return false;
  }
  // landing stays set through the whole contact and is cleared in the branch above, so leaving the
  // ground, or a Stop, arms the sound again.
  if (!landing && playerLandingSFX) {
    if (landingSource) landingSource->play_one_shot(playerLandingSFX);
    landing = true;
  }
  if (body) {
    eng::Vec3 axis = transform().right();
    if (eng::Object* run = RunningAnim.get()) axis = run->transform().right();
    body->add_force(eng::Vec2{-axis.x, -axis.y} * ForwardVelocity);
  }
  const float now = eng::Time::now();
  // The boost clock starts on the first grounded frame after the request, not at the request, so
  // time spent hidden or in the air costs nothing.
  if (boost) {
    boost = false;
    boostEndTime = now + boostDuration;
  }
  // With boostDuration 2.5 and 1 s left, extraSpeed is 1 / 2.5 x 5 = 2, so a maxSpeed of 8 allows
  // 10.
  if (now < boostEndTime && boostDuration > 0.0f) extraSpeed = (boostEndTime - now) / boostDuration * 5.0f;
  if (body) {
    const eng::Vec2 v = body->velocity();
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    const float limit = std::max(0.0f, maxSpeed + extraSpeed);
    // Scaling the whole vector keeps the direction: at limit 10, a speed of 12 is multiplied by
    // 10/12. The limit is never negative, and at 0 the body is halted.
    if (len > limit) body->set_velocity(len > 0.0f ? v * (limit / len) : eng::Vec2{});
  }
  if (!forceIdleAnim) {
    Show(RunningAnim, true);
  } else if (particlesSpawned <= 20 && now - lastParticleSpawnTime > 0.1f) {
    particlesSpawned += 1;
    lastParticleSpawnTime = now;
    if (eng::Object* fx = flagParticle.get()) {
      const float r = eng::random().range_float(-0.5f, 0.5f);
      eng::Object* burst = eng::world().instantiate(*fx, eng::InstantiateOptions::under(&transform().root()));
      if (burst) {
        burst->transform().set_position({particleSpawnPos.x, particleSpawnPos.y + r, 0.0f});
        burst->set_active(true);
      }
    }
  }
  if (eng::VectorAnimationPlayer* rc = rollingClip.get()) rc->stop();
  Show(rollingAnim, false);
  return true;
}

void SlidingPlayer::on_physics_step() {
  if (InstructionPlays() || Stop) return;
  eng::RigidBody* body = rb.get();
  // After the goal forcePlayerStop decides on every step whether the body takes part in the
  // simulation.
  if (SlidingGameManager::finishedCollecting && body) body->set_simulated(!SlidingGameManager::forcePlayerStop);
  const float now = eng::Time::now();
  // The time window ends the lift, not NumThisJump, which keeps its 1 or 2 after landing until the
  // next ground jump sets it to 1.
  if (now < endTime && (NumThisJump == 1 || NumThisJump == 2)) {
    if (body) {
      const eng::Vec2 p = body->position();
      const float step = eng::Time::step_time();
      // The lift fades linearly. With jumpForce 5 and a step of 0.02 s, a step halfway through the
      // jump raises the body by 5 x 0.02 x 0.5 = 0.05. A zero jumpDuration gives no lift and
      // avoids the division.
      const float rest = jumpDuration > 0.0f ? (endTime - now) / jumpDuration : 0.0f;
      body->move_position({p.x + step * 1.4f * body->velocity().x, p.y + jumpForce * step * rest});
    }
    Show(RunningAnim, false);
    Show(rollingAnim, true);
    if (eng::VectorAnimationPlayer* rc = rollingClip.get()) {
      rc->set_wrap(eng::VectorAnimationPlayer::kOnce);
      // RunOnGround stops this clip while the ray still touches the ground early in a jump, so the
      // playing test is needed to start it again.
      if (rc->sequence_name() != "Monkey run jump" || !rc->is_playing()) rc->set_sequence("Monkey run jump", true);
    }
  } else {
    jumping = false;
  }
}

void SlidingPlayer::Jump() {
  const bool finished = SlidingGameManager::finishedCollecting;
  const float now = eng::Time::now();
  if (AllowDoubleJump && NumThisJump <= 1) {
    eng::log_info(std::to_string(NumThisJump));
    // The air jump needs NumThisJump at exactly 1 and sets it to 2, so a further one has to wait
    // for a ground jump. It doesn't test jumping, so it can also restart the lift after the first
    // window has run out.
    if (!IsGrounded() && !finished && NumThisJump == 1) {
      NumThisJump = 2;
      PlayOnce(playerJumpSFX);
      endTime = now + jumpDuration;
      eng::log_info(std::to_string(NumThisJump));
    }
  }
  // The ray still finds ground right after take-off, so jumping and the 0.15 s gap stop a quick
  // second tap from starting over. A jump of 0.5 s begun at 10.0 allows the next after 10.65.
  if (IsGrounded() && !finished && !jumping && now > endTime + 0.15f) {
    NumThisJump = 1;
    jumping = true;
    PlayOnce(playerJumpSFX);
    endTime = now + jumpDuration;
  }
}

// Works per call, not per second: a steady climb from 0 reaches -30 in 20 frames, and a level
// frame keeps the angle. The limits apply before the direction factor, so when moving toward +x
// the range [-30, 20] appears on the art as [-20, 30].
void SlidingPlayer::Tilt() {
  const eng::Vec3 p = transform().position();
  if (p.y > lastYPos) curentRotation -= 1.5f;
  if (p.y < lastYPos) curentRotation += 1.5f;
  if (p.x < lastXPos) DirectionFactor = 1.0f;
  if (p.x > lastXPos) DirectionFactor = -1.0f;
  curentRotation = std::clamp(curentRotation, MinRotation, MaxRotation);
  if (eng::Transform* art = characterAnim.get()) art->set_local_euler_angles({0.0f, 0.0f, curentRotation * DirectionFactor});
  lastXPos = p.x;
  lastYPos = p.y;
}

void SlidingPlayer::late_update() {
  if (Stop) return;
  Tilt();
  const eng::RigidBody* body = rb.get();
  const float vx = body ? body->velocity().x : 0.0f;
  // A speed of 4 gives 6 and is raised to a MinFPS of 15, 12 gives 18, and anything above 20 is
  // held at 30. MinFPS must not exceed 30, because std::clamp needs ordered bounds.
  AnimationSpeed = std::clamp(std::fabs(vx) * 1.5f, MinFPS, 30.0f);
  if (eng::VectorAnimationPlayer* c = clip.get()) c->set_fps(std::trunc(AnimationSpeed));
}

void SlidingPlayer::AddForceBackward() {
  // With FORCE at (-45, 5) this is (4500, -500), a hard push toward +x and slightly down.
  if (eng::RigidBody* body = rb.get()) body->add_force(FORCE * -100.0f);
}

void SlidingPlayer::AddForceForward() {
  if (eng::RigidBody* body = rb.get()) body->add_force(FORCE);
}

void SlidingPlayer::AddForceForward(float customPower) {
  if (eng::RigidBody* body = rb.get()) body->add_force(FORCE * customPower);
}

void SlidingPlayer::DisplayStarsOverHead() {
  if (eng::ParticleSystem* s = starsOverHeadReference.get()) s->play();
  PlayOnce(birdsSoundEffect);
  invoke("hideStarsOverHead", 2.7f);
}

void SlidingPlayer::hideStarsOverHead() {
  if (eng::ParticleSystem* s = starsOverHeadReference.get()) s->stop();
}

void SlidingPlayer::StopPlayer() {
  // Without an active "Flag" the character stands where it is and the confetti falls around it.
  eng::Vec3 at = transform().position();
  if (eng::Object* flag = eng::world().find_by_name("Flag")) at = flag->transform().position();
  particleSpawnPos = {at.x + 1.0f, at.y + 4.0f};
  // Keeps RunOnGround from showing the running art again on the next grounded frame and switches
  // it to spawning confetti at particleSpawnPos.
  forceIdleAnim = true;
  if (eng::VectorAnimationPlayer* rc = rollingClip.get()) rc->stop();
  Show(RunningAnim, false);
  Show(idleAnim, true);
  maxSpeed = 0.0f;
  if (eng::RigidBody* body = rb.get()) body->set_body_type(eng::BodyType::Static);
  if (SlidingGameManager* m = eng::world().find_first<SlidingGameManager>()) m->PlayEndingAudio();
}

void SlidingPlayer::StopPlayerRunning(eng::Transform* Obj) {
  Show(RunningAnim, false);
  Show(rollingAnim, false);
  Show(OnRope, true);
  maxSpeed = 0.0f;
  if (eng::HingeJoint* j = object()->get_component<eng::HingeJoint>()) {
    j->set_connected_body(Obj ? Obj->object()->get_component<eng::RigidBody>() : nullptr);
    j->set_anchor({0.35f, 0.0f});
    j->set_connected_anchor({0.0f, -0.55f});
    j->set_enabled(true);
  }
  // From here the hinge moves the body: RunOnGround gives no push or speed limit, and the physics
  // and late steps return early.
  Stop = true;
  if (eng::RigidBody* body = rb.get()) body->set_mass(25.0f);
}

void SlidingPlayer::ResumePlayerRunning() {
  Stop = false;
  // The flip art stays up until the first grounded frame, when RunOnGround hides it and shows the
  // running art.
  Show(rollingAnim, true);
  if (eng::VectorAnimationPlayer* rc = rollingClip.get()) rc->set_sequence("Swing flip", true);
  Show(OnRope, false);
  if (eng::RigidBody* body = rb.get()) body->set_mass(6.0f);
  // A fixed 5 replaces the 0 set on the rope; the scene's own maxSpeed is not brought back.
  maxSpeed = 5.0f;
}

void SlidingPlayer::startRollState() {
  const eng::RigidBody* body = rb.get();
  const eng::Vec2 v = body ? body->velocity() : eng::Vec2{};
  // A velocity of -6 is kept as -11. The extra 5 of speed below lifts a limit of 8 to 13, so the
  // first grounded frame doesn't cut it back.
  prevVelocity = {v.x - 5.0f, v.y};
  extraSpeed = 5.0f;
  boost = true;
}

void SlidingPlayer::endRollState() {
  // Needs an earlier startRollState; before the first one prevVelocity is zero and this would halt
  // the body.
  if (eng::RigidBody* body = rb.get()) body->set_velocity(prevVelocity);
}
