/*
 * Adapts the shared sliding kit for three slides by overriding single steps, and adds an
 * independent vertical bob. The letter filters trigger contacts before its one-time collect; the
 * monkey splits its work between a frame step, which handles body type and art, and a physics
 * step, which carries the jump; the horse segment chooses what stands on it. The monkey's two
 * steps share endTime: before it the jump owns movement and art, after it the ground run does.
 */
#include "minigames/runner/watering_monkey_horse/WateringMonkeyHorse.h"

#include <string>

#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "minigames/kits/sliding/SlidingGameManager.h"

// ---- the watering letter ----

void YaaGame2SlidingCollectableItem::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("ASourceWhipCorn", ASourceWhipCorn);
  b.field("pick", pick);
  b.field("FlyletterCollected", FlyletterCollected);
  b.field("Check", Check);
}

void YaaGame2SlidingCollectableItem::reflect(eng::ClassBuilder<YaaGame2SlidingCollectableItem>& b) {
  b.method("Destroyy", &YaaGame2SlidingCollectableItem::Destroyy)
      .method("SetActiveFalse", &YaaGame2SlidingCollectableItem::SetActiveFalse);
}

void YaaGame2SlidingCollectableItem::on_enable() {
  mngr = eng::Handle<SlidingGameManager>(eng::world().find_first<SlidingGameManager>());
}

void YaaGame2SlidingCollectableItem::on_trigger_enter(const eng::ContactInfo& c) {
  eng::Object* other = c.object();
  SlidingCharacterWatering* runner = other ? other->get_component<SlidingCharacterWatering>() : nullptr;
  if (!runner) return;
  eng::log_info(runner->enabled() ? "True" : "False");
  // The name test is a case-sensitive substring match, so "SlidingCharacter 2" passes. A runner
  // touching with a collider of another name has been logged by now but collects nothing.
  if (c.name().find("SlidingCharacter") == std::string::npos) return;
  collect();
  eng::log_info("Watering");
}

void YaaGame2SlidingCollectableItem::collect() {
  if (Check) return;
  // Set before the effects start, so a further contact can't repeat them. Check is also a bound
  // field: a letter loaded with it true never collects.
  Check = true;
  const eng::Vec3 at = kits::CollectWithWhip(*this, ASourceWhipCorn.get(), pick, true);
  if (!FlyletterCollected) {
    kits::PopInPlace(*this, at);
    return;
  }
  // Both tweens start together and aim at fixed targets: a local scale of 0.8 grows to 2.8 while
  // the letter rises to 4 above the point where it was collected.
  eng::tweens().scale(transform(), transform().local_scale() * 3.5f, 0.5f).ease(eng::Ease::OutBounce);
  eng::tweens().move(transform(), at + eng::Vec3{0.0f, 4.0f, 0.0f}, 0.5f).ease(eng::Ease::OutBounce);
}

void YaaGame2SlidingCollectableItem::update() {
  if (SlidingGameManager::finishedCollecting) kits::LeaveAfterGoal(*this);
}

void YaaGame2SlidingCollectableItem::Destroyy() { eng::world().destroy(object()); }

void YaaGame2SlidingCollectableItem::SetActiveFalse() { object()->set_active(false); }

// ---- the monkey ----

void SlidingPlayerQafMonkey::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("NextJumpName", NextJumpName);
  b.field("AD", AD);
}

void SlidingPlayerQafMonkey::update() {
  eng::RigidBody* body = rb.get();
  if (InstructionPlays()) {
    // The body is frozen only once grounded, so a monkey in the air when an instruction starts can
    // still come down.
    if (body && body->is_dynamic() && IsGrounded()) {
      body->set_body_type(eng::BodyType::Static);
      Show(RunningAnim, true);
      Show(rollingAnim, false);
    }
    return;
  }
  if (body && !SlidingGameManager::finishedCollecting) {
    if (body->body_type() == eng::BodyType::Static) body->set_body_type(eng::BodyType::Dynamic);
    const eng::Vec2 v = body->velocity();
    // Only an exact zero on both axes counts as resting; the slightest movement prevents the
    // nudge.
    if (v.x == 0.0f && v.y == 0.0f) transform().set_position(transform().position() + eng::Vec3{0.2f, 0.0f, 0.0f});
  }
  RunOnGround(AD.get());
  // Not while a jump is under way: its physics step hid the running art for the jump's own.
  if (eng::Time::now() >= endTime) Show(rollingAnim, false);
}

void SlidingPlayerQafMonkey::on_physics_step() {
  if (Stop) return;
  eng::RigidBody* body = rb.get();
  if (SlidingGameManager::finishedCollecting && body) body->set_simulated(!SlidingGameManager::forcePlayerStop);
  const float now = eng::Time::now();
  eng::VectorAnimationPlayer* rc = rollingClip.get();
  if (now < endTime) {
    if (body) {
      const eng::Vec2 p = body->position();
      const float step = eng::Time::step_time();
      // The fraction falls from 1 to 0 over the jump, so the lift weakens towards the end: with a
      // duration of 0.8 s and 0.2 s left it is 0.25. A duration of zero gives no lift instead of a
      // division by zero.
      const float rest = jumpDuration > 0.0f ? (endTime - now) / jumpDuration : 0.0f;
      body->move_position({p.x + step * body->velocity().x * 1.3f, p.y + jumpForce * step * rest});
    }
    Show(RunningAnim, false);
    Show(rollingAnim, true);
    if (rc) {
      rc->set_wrap(eng::VectorAnimationPlayer::kOnce);
      // Restarting the sequence on every step would hold it on its first frame, so it starts only
      // when another one is loaded or it has stopped.
      if (rc->sequence_name() != NextJumpName || !rc->is_playing()) rc->set_sequence(NextJumpName, true);
    }
    return;
  }
  jumping = false;
  const bool run = eng::random().value() > 0.5f;
  // The draw repeats on each step between jumps, and the last one before take-off counts. Name and
  // frame rate are set together and stay fixed in the air, because the jump branch returns
  // earlier.
  NextJumpName = run ? "Monkey run jump" : "Monkey double Jump";
  if (rc) rc->set_fps(run ? 10.0f : 30.0f);
}

// ---- the horse segment ----

void SlidingPlatformControllerHaaHorse::on_first_frame() {
  passedLastPlatform = true;
  if (Obs.size() < 2)
    eng::log().write_once("HaaHorse.Obs", eng::LogLevel::error,
                          path() + ": SlidingPlatformControllerHaaHorse.Obs holds " + std::to_string(Obs.size()) +
                              " obstacle templates, at least 2 are needed; no lone obstacle is placed",
                          path());
}

void SlidingPlatformControllerHaaHorse::Stablish() {
  eng::Transform* at = spawnPoint1.get() ? spawnPoint1.get() : &transform();
  const int a = eng::random().range_int(0, 4);
  if ((a == 1 || a == 3) && !Obs.empty()) {
    // Index 0 is kept for the pairing with a letter: with three templates this draws 1 or 2. With
    // a single template nothing is placed on this path.
    if (Obs.size() >= 2) PlaceObstacle(static_cast<size_t>(eng::random().range_int(1, static_cast<int>(Obs.size()))), at, {0, 0, 0});
    return;
  }
  PlaceLetter(at, {0, -1, 0});
  PlaceObstacle(0, at, {0, 0, 0});
}

// ---- the walking bob ----

void GiraffeWalkAnimator::describe(eng::FieldBinder& b) {
  b.field("speed", speed);
  b.field("yOffset", yOffset);
  b.field("walkCurve", walkCurve);
}

void GiraffeWalkAnimator::on_first_frame() {
  const eng::Vec3 p = transform().local_position();
  startpos = {p.x, p.y};
}

void GiraffeWalkAnimator::update() {
  giraffGlobalOffset = yOffset * walkCurve.evaluate(eng::Time::now() * speed);
  const eng::Vec3 p = transform().local_position();
  // The height is set from the stored start, not added to the current one, so offsets don't build
  // up: a start of 2, yOffset 0.5 and a curve value of 0.4 give 2.2. x is read afresh, so sideways
  // movement by others is kept.
  transform().set_local_position({p.x, startpos.y + giraffGlobalOffset, 0.0f});
}
