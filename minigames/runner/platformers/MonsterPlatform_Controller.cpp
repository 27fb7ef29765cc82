/*
 * Runs the monster over platforms toward -x, with a jump drawn by a curve instead of an impulse.
 * update pushes the body, reads the tap, swaps the running and rolling looks and plays the landing
 * dip; on_physics_step moves the body while jumping is set. The falling speed measured there
 * decides in OnPlatformTriggerEnter whether a landing makes the platform sink and may plant the
 * flag. TriggerGameEndEvents arms the flag, a missed flag arms it again, and StopPlayer freezes
 * the monster before the end screen.
 */
#include "minigames/runner/platformers/MonsterPlatform_Controller.h"

#include "engine/core/random.h"
#include "engine/anim/animator.h"
#include "engine/anim/vector_player.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/platformer/Shared_PlatformController.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"
#include "minigames/kits/platformer/Shared_SlicedPlatformSpawner.h"
#include "minigames/runner/platformers/RunnerParts.h"

void MonsterPlatform_Controller::describe(eng::FieldBinder& b) {
  b.field("forwardVelocity", forwardVelocity);
  b.field("jumpForce", jumpForce);
  b.field("jumpCurve", jumpCurve);
  b.field("jumpDuration", jumpDuration);
  b.field("groundLayer", groundLayer);
  b.field("rigidBody", rigidBody);
  b.field("capsuleCollider2D", capsuleCollider2D);
  b.field("gafAnimation", gafAnimation);
  b.field("rollinAnim", rollinAnim);
  b.field("starsOverHeadReference", starsOverHeadReference);
  b.field("flag", flag);
  b.field("applyLandingAnimation", applyLandingAnimation);
  b.field("landingCurve", landingCurve);
  b.field("landingAnimationLength", landingAnimationLength);
  b.field("standingMonsterAnimation", standingMonsterAnimation);
  b.field("jumpSFX", jumpSFX);
  b.field("landSFX", landSFX);
  b.field("waterSplashSFX", waterSplashSFX);
}

void MonsterPlatform_Controller::reflect(eng::ClassBuilder<MonsterPlatform_Controller>& b) {
  b.method("OnPlatformTriggerEnter", &MonsterPlatform_Controller::OnPlatformTriggerEnter)
      .method("OnItemPickup", &MonsterPlatform_Controller::OnItemPickup)
      .method("TriggerGameEndEvents", &MonsterPlatform_Controller::TriggerGameEndEvents)
      .method("StopPlayer", &MonsterPlatform_Controller::StopPlayer)
      .method("GoToNextScene", &MonsterPlatform_Controller::GoToNextScene);
}

namespace {
void SetActive(const eng::Handle<eng::Object>& o, bool on) {
  if (eng::Object* p = o.get()) p->set_active(on);
}
eng::Vec2 LocalXY(const eng::Transform& t) { return {t.local_position().x, t.local_position().y}; }
void SetLocalXY(eng::Transform& t, eng::Vec2 p) { t.set_local_position({p.x, p.y, t.local_position().z}); }
}  // namespace

void MonsterPlatform_Controller::on_first_frame() {
  if (Shared_SlicedPlatformSpawner* s = eng::world().find_first<Shared_SlicedPlatformSpawner>()) {
    // The callback holds a handle instead of a bare pointer, so a call that comes after the
    // monster is gone does nothing.
    eng::Handle<MonsterPlatform_Controller> self(this);
    s->SetupPlatformTrigger([self](eng::Object* log) {
      if (MonsterPlatform_Controller* m = self.get()) m->OnPlatformTriggerEnter(log);
    });
  }
}

bool MonsterPlatform_Controller::IsGrounded() const {
  return platformers::RayHits(rigidBody.get(), {0.0f, -1.0f}, 1.0f, groundLayer);
}

void MonsterPlatform_Controller::update() {
  platformers::DebugReload();
  const bool play = Shared_PlatformerGameManager::startGame;
  eng::RigidBody* body = rigidBody.get();
  if (body && !forceStopPlayer && !stopForce && play) Shared_PlatformController::RunForward(*body, transform(), forwardVelocity);
  platformers::EndKnockBack(body, stopForce, collidePosition);
  // Running toward -x: past the flag by kFlagMissed means it was jumped over.
  if (eng::Transform* f = flag.get(); flagPlaced_ && !forceStopPlayer && body && body->position().x < f->position().x - kFlagMissed) {
    // Clearing flagPlaced_ keeps this from repeating on the following frames; addFlag lets the
    // next hard landing put the same flag ahead of the monster again.
    flagPlaced_ = false;
    addFlag = true;
  }

  if (eng::Input::get().pressed() && !jumping && IsGrounded() && play) {
    // on_physics_step takes over from here; the start height is kept because the curve's height is
    // added to it.
    jumping = true;
    timeJumpStarted = eng::Time::now();
    jumpStartPos = body->position();
    platformers::PlayOnce(*object(), jumpSFX);
  }
  if (!jumping) {
    SetActive(rollinAnim, false);
    if (!forceStopPlayer) SetActive(gafAnimation, true);
  } else if (!forceStopPlayer) {
    SetActive(gafAnimation, false);
    SetActive(rollinAnim, true);
  }

  if (!playLandingAnim) return;
  // A length of 0 counts as finished: the dip goes straight to the curve's end value and stops in
  // the same frame.
  const float progress = landingAnimationLength > 0.0f ? (eng::Time::now() - animStartTime) / landingAnimationLength : 1.0f;
  const float s = eng::clamp01(landingCurve.evaluate(progress));
  if (eng::Object* run = gafAnimation.get()) {
    SetLocalXY(run->transform(), eng::lerp(playerStartPos, playerEndPos, s));
    // Keeps the standing look at the running look's place, so StopPlayer can swap them in the
    // middle of a dip without a visible jump.
    if (eng::Object* stand = standingMonsterAnimation.get()) SetLocalXY(stand->transform(), LocalXY(run->transform()));
  }
  if (eng::Transform* log = platformLandedOn.get()) SetLocalXY(*log, eng::lerp(platformStartPos, platformEndPos, s));
  if (progress >= 1.0f) playLandingAnim = false;
}

void MonsterPlatform_Controller::on_physics_step() {
  if (forceStopPlayer || !Shared_PlatformerGameManager::startGame || !jumping) return;
  eng::RigidBody* body = rigidBody.get();
  if (!body) return;
  const float p = jumpDuration > 0.0f ? (eng::Time::now() - timeJumpStarted) / jumpDuration : 1.0f;
  const eng::Vec2 at = body->position();
  // jumpForce is a height here: from y 1 with jumpForce 4, a curve value of 0.5 puts the body at y
  // 3. x goes on at the body's own speed.
  body->move_position({at.x + body->velocity().x * eng::Time::step_time(), jumpStartPos.y + jumpCurve.evaluate(p) * jumpForce});
  // A drop of 0.2 between two steps gives -10, enough for the -9 limit in OnPlatformTriggerEnter;
  // 0.1 gives -5 and is not. The value is written only during a jump, so the last one remains
  // after landing.
  kinematicVelocity = (body->position() - lastPos) * 50.0f;
  lastPos = body->position();
  if (p < 1.0f) return;
  jumping = false;
  platformers::PlayOnce(*object(), landSFX);
  if (!waterSplashSFX.empty())
    platformers::PlayOnce(*object(), waterSplashSFX[static_cast<size_t>(
                                         eng::random().range_int(0, static_cast<int>(waterSplashSFX.size())))]);
}

void MonsterPlatform_Controller::OnPlatformTriggerEnter(eng::Object* platform) {
  // playLandingAnim also blocks a second contact during the dip, which would take the already
  // lowered positions as its start and sink the log further.
  if (!platform || !applyLandingAnimation || kinematicVelocity.y > -9.0f || playLandingAnim) return;
  animStartTime = eng::Time::now();
  if (eng::Object* run = gafAnimation.get()) {
    playerStartPos = LocalXY(run->transform());
    playerEndPos = playerStartPos - eng::Vec2{0.0f, 0.5f};
  }
  eng::Transform& log = platform->transform();
  platformStartPos = LocalXY(log);
  platformEndPos = platformStartPos - eng::Vec2{0.0f, 0.5f};
  platformLandedOn = eng::Handle<eng::Transform>(&log);
  playLandingAnim = true;
  for (int k = 0; k < 2 && k < log.child_count(); ++k)
    if (eng::ParticleSystem* ps = log.children()[static_cast<size_t>(k)]->object()->get_component<eng::ParticleSystem>())
      ps->play();
  if (!addFlag) return;
  if (eng::Transform* f = flag.get()) {
    // The monster runs toward -x, so 4 less than the log's x puts the flag ahead of it.
    f->set_position({log.position().x - 4.0f, -2.85f, f->position().z});
    if (eng::ClipAnimation* a = f->object()->get_component_in_children<eng::ClipAnimation>()) a->play();
    flagPlaced_ = true;
  }
  addFlag = false;
}

void MonsterPlatform_Controller::OnItemPickup() {
  platformers::KnockBack(rigidBody.get(), -1.0f, stopForce, collidePosition, starsOverHeadReference.get());
}

// Nothing is shown yet: the flag waits for the next landing that passes the checks of
// OnPlatformTriggerEnter.
void MonsterPlatform_Controller::TriggerGameEndEvents() { addFlag = true; }

void MonsterPlatform_Controller::StopPlayer() {
  if (forceStopPlayer) return;
  // Set at once, without waiting for the ground as the cat does: on_physics_step then returns
  // early, so a jump in progress is no longer driven by the curve.
  forceStopPlayer = true;
  if (eng::RigidBody* body = rigidBody.get()) body->set_velocity({});
  SetActive(standingMonsterAnimation, true);
  SetActive(rollinAnim, false);
  SetActive(gafAnimation, false);
  invoke("GoToNextScene", 1.5f);
}

void MonsterPlatform_Controller::GoToNextScene() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .music = kits::EndOnce::Music::StopAfter});
}
