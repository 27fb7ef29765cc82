/*
 * Keeps a character jumping without pause while the player steers it sideways. While input is
 * open, update starts Jump if none is running and otherwise pulls x towards the pointer. Jump is a
 * routine that owns the height and passes through take-off, flight and landing, calling OnFlight,
 * FlightStartX and OnLanded so that the rabbit and the monster can differ. Both write the same
 * body position, so each keeps the part of it that the other controls.
 */
#include "minigames/runner/jump_collecting/JumpCollecting_Jumpers.h"

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "minigames/runner/jump_collecting/JumpCollecting_GameManager.h"

void JumpCollectingJumper::describe(eng::FieldBinder& b) {
  b.field("jumpHeightRange", jumpHeightRange);
  b.field("jumpCurve", jumpCurve);
  b.field("horizontalRange", horizontalRange);
  b.field("startJumping", startJumping);
  b.field("inAirAnimation", inAirAnimation);
  b.field("jumpLand", jumpLand);
  b.field("jumpSound", jumpSound);
  b.field("jumpLandSound", jumpLandSound);
  b.field("animationPlayer", animationPlayer);
  b.field("characterTransform", characterTransform);
  b.field("onLandEvent", onLandEvent);
  b.field("jumpInProgress", jumpInProgress);
  b.field("inAir", inAir);
}

// Looked up anew at each use, including after each wait in Jump, so no pointer is held across
// frames.
eng::Transform* JumpCollectingJumper::Body() {
  eng::Transform* t = characterTransform.get();
  return t ? t : &transform();
}

void JumpCollectingJumper::Pose(const Shared_AnimationPlayer::SubClip& c, float t) {
  if (Shared_AnimationPlayer* a = animationPlayer.get()) a->PlayClipManually(t, c);
}

void JumpCollectingJumper::PlayOneShot(const std::shared_ptr<eng::AudioClip>& clip) {
  if (!clip) return;
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->play_one_shot(clip);
}

void JumpCollectingJumper::update() {
  // Stops steering as well as new jumps; a jump already under way goes on by itself.
  if (JumpCollecting_GameManager::preventInput) return;
  if (!jumpInProgress) {
    start_routine(Jump());
    return;
  }
  if (!Steerable()) return;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  const eng::Vec2 px = eng::Input::get().position();
  // The range may be given either way round, and the clamp needs the lower bound first.
  const float lo = std::min(horizontalRange.x, horizontalRange.y);
  const float hi = std::max(horizontalRange.x, horizontalRange.y);
  const float target = eng::clamp(cam->screen_to_world({px.x, px.y, 0}).x, lo, hi);
  eng::Transform* body = Body();
  const eng::Vec3 p = body->position();
  // Moves a share of the remaining distance per frame: with a dt of 0.02 and a rate of 5 that is a
  // tenth, so the body slows as it nears the pointer. y is passed through because Jump sets it.
  body->set_position({eng::lerp(p.x, target, eng::Time::dt() * SteerRate()), p.y, p.z});
}

eng::Routine JumpCollectingJumper::Jump() {
  // Set before the first wait, so the next update steers instead of starting a second jump.
  jumpInProgress = true;
  // The ground height is taken once, at the first jump, and reused, so small landing errors cannot
  // add up from jump to jump.
  if (!hasGround_) groundY_ = Body()->position().y;
  hasGround_ = true;
  const float y0 = groundY_;
  PlayOneShot(jumpSound);
  for (float e = 0.0f; e <= 0.15f; e += eng::Time::dt()) {
    Pose(startJumping, e / 0.15f);
    co_await eng::NextFrame{};
  }
  inAir = true;
  const float h = eng::random().range_float(jumpHeightRange.x, jumpHeightRange.y);
  float clock = 0.0f;
  // t is half the clock, and the clock runs 1.35 times faster past the middle. The first half
  // takes about 1 s and the second about 0.5 / (0.5 x 1.35) = 0.74 s, so the fall is quicker than
  // the rise.
  for (float t = 0.0f; t <= 1.0f; t = 0.5f * clock) {
    Pose(inAirAnimation, t);
    OnFlight(t);
    eng::Transform* body = Body();
    const eng::Vec3 p = body->position();
    // The clamp keeps the body between y0 and y0 + h even if the curve overshoots. With y0 = 1, h
    // = 4 and k = 0.5 the height is 3.
    const float k = eng::clamp01(jumpCurve.evaluate(t));
    const float x0 = FlightStartX(p.x, t);
    // k blends x as well: at k = 1 the current x is kept, at k = 0 it becomes x0. With x0 = 4, x =
    // 6 and k = 0.5 the body moves to 5.
    body->set_position({eng::lerp(x0, p.x, k), eng::lerp(y0, y0 + h, k), p.z});
    clock += (t <= 0.5f ? 1.0f : 1.35f) * eng::Time::dt();
    co_await eng::NextFrame{};
  }
  inAir = false;
  eng::Transform* landed = Body();
  const eng::Vec3 at = landed->position();
  // The loop ends once t passes 1, so the last flight frame may be short of the ground; this puts
  // the body exactly on it.
  landed->set_position({at.x, y0, at.z});
  PlayOneShot(jumpLandSound);
  for (float e = 0.0f; e <= 0.15f; e += eng::Time::dt()) {
    Pose(jumpLand, e / 0.15f);
    co_await eng::NextFrame{};
  }
  onLandEvent.invoke();
  OnLanded();
  // Cleared last, so the landing pose, onLandEvent and OnLanded are finished before update can
  // begin another jump.
  jumpInProgress = false;
}

void JumpCollecting_RabbitController::describe(eng::FieldBinder& b) {
  // The shared jump fields are bound by the base; without this call they would not be bound for
  // the rabbit.
  JumpCollectingJumper::describe(b);
  b.field("idleClip", idleClip);
  b.field("eatingCarrot", eatingCarrot);
}

void JumpCollecting_RabbitController::OnInstructionStart() {
  if (Shared_AnimationPlayer* a = animationPlayer.get()) a->PlayClipSequence(eatingCarrot, idleClip, false);
}

void JumpCollecting_RabbitController::OnLanded() {
  if (Shared_AnimationPlayer* a = animationPlayer.get()) {
    // The landing was posed by hand frame by frame, so the idle clip has to be started explicitly.
    a->PlayClip(idleClip);
    a->ResumeAnimation();
  }
}

void JumpCollecting_MonsterController::describe(eng::FieldBinder& b) {
  JumpCollectingJumper::describe(b);
  b.field("returnCurve", returnCurve);
  b.field("originalPosition", originalPosition);
  b.field("discardPosition", discardPosition);
}

void JumpCollecting_MonsterController::on_first_frame() {
  const eng::Vec3 p = Body()->position();
  // The x kept here is the home position that FlightStartX pulls the monster back to.
  originalPosition = {p.x, p.y};
}

float JumpCollecting_MonsterController::FlightStartX(float currentX, float t) {
  // A curve value of 0 leaves x alone and 1 gives the home x. From x = 6 with home at 2, a value
  // of 0.5 returns 4. Jump repeats this from the current x each frame, so the pull builds up.
  return eng::lerp(currentX, originalPosition.x, returnCurve.evaluate(t));
}

void JumpCollecting_MonsterController::OnFlight(float t) {
  // Cleared during the first half of a flight and set in the second once the return curve rises
  // above 0. It then stays set until the next flight begins, even if the curve drops back to 0.
  if (t <= 0.5f) discardPosition = false;
  else if (returnCurve.evaluate(t) > 0.0f) discardPosition = true;
}
