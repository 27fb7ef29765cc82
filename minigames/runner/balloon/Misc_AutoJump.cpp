/*
 * Moves two separate parts of the sky scene frame by frame. The jump component fixes its phase
 * lengths at creation; its update then starts an action when none runs, moves the object and picks
 * the clip frame from the action's age, which it also publishes in a static. The cloud component
 * moves its two parts first and then works out the speed for the next frame from static state held
 * by the balloon and its spawner.
 */
#include "minigames/runner/balloon/Misc_AutoJump.h"

#include <cmath>

#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "minigames/runner/balloon/Lam_Balloon.h"

// ---- Misc_AutoJump ----

void Misc_AutoJump::describe(eng::FieldBinder& b) {
  b.field("jumpAnimation", jumpAnimation);
  b.field("idleAnimation", idleAnimation);
  b.field("jumpAnimationCurve", jumpAnimationCurve);
  b.field("actionLength", actionLength);
  b.field("monsterJumpSFX", monsterJumpSFX);
  b.field("useJumpSound", useJumpSound);
}

void Misc_AutoJump::on_create() {
  // The three shares add up to 1.005: an actionLength of 1.6 gives 0.568 + 0.56 + 0.48 = 1.608 s,
  // so the clip's progress is about 0.995 when the action's length is reached.
  animStartJumpDuration = 0.355f * actionLength;
  animEndJumpDuration = 0.35f * actionLength;
  jumpDuration = 0.3f * actionLength;
  startPos = {transform().local_position().x, transform().local_position().y};
}

eng::Vec2 Misc_AutoJump::Lerp3(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, float t) {
  return t <= 0.5f ? eng::lerp(a, b, 2.0f * t) : eng::lerp(b, c, (t - 0.5f) * 2.0f);
}

void Misc_AutoJump::TriggerAction() {
  playedJumpSFX = false;
  playingAction = true;
  actionStartTime = eng::Time::now();
  if (eng::VectorAnimationPlayer* idle = idleAnimation.get()) idle->object()->set_active(false);
  if (eng::VectorAnimationPlayer* jump = jumpAnimation.get()) jump->object()->set_active(true);
  endPos = startPos + eng::Vec2{0.0f, 6.5f};
}

void Misc_AutoJump::update() {
  if (!playingAction) TriggerAction();
  const float now = eng::Time::now();
  const float a = now - actionStartTime;
  animTime = a;
  if (a < animStartJumpDuration) {
    startTime = now;
  } else {
    const float k = jumpDuration > 0.0f ? (now - startTime) / jumpDuration : 1.0f;
    // The curve's value runs along a path up and back: 0.25 gives 3.25 up, 0.5 the top at 6.5, and
    // 1 the start again.
    const eng::Vec2 p = Lerp3(startPos, endPos, startPos, jumpAnimationCurve.evaluate(k));
    transform().set_local_position({p.x, p.y, 0.0f});
    if (!playedJumpSFX) {
      playedJumpSFX = true;
      if (useJumpSound && monsterJumpSFX)
        if (eng::AudioSource* s = object()->get_component<eng::AudioSource>()) s->play_one_shot(monsterJumpSFX);
    }
  }
  if (eng::VectorAnimationPlayer* jump = jumpAnimation.get()) {
    const float whole = animStartJumpDuration + jumpDuration + animEndJumpDuration;
    int f = whole > 0.0f ? static_cast<int>(std::lround(a / whole * static_cast<float>(jump->frame_count()))) : 1;
    if (f == 0) f = 1;
    jump->set_frame(f);
  }
  if (a >= actionLength) playingAction = false;
}

// ---- MonsterJumping_InfiniteClouds ----

void MonsterJumping_InfiniteClouds::describe(eng::FieldBinder& b) {
  b.field("speed", speed);
  b.field("flipDirection", flipDirection);
  b.field("part1", part1);
  b.field("part2", part2);
  b.field("autoFetchBound", autoFetchBound);
  b.field("boundSize", boundSize);
  b.field("verticalMovement", verticalMovement);
  b.field("affectedByGlobalMovement", affectedByGlobalMovement);
}

void MonsterJumping_InfiniteClouds::on_first_frame() {
  if (autoFetchBound)
    if (eng::Transform* p = part2.get()) boundSize = p->position().x;
  startSpeed = speed;
}

void MonsterJumping_InfiniteClouds::update() {
  const float dt = eng::Time::dt();
  for (eng::Transform* part : {part1.get(), part2.get()}) {
    if (!part) continue;
    eng::Vec3 p = part->local_position();
    float& c = verticalMovement ? p.y : p.x;
    c += (flipDirection ? -speed : speed) * dt;
    // Subtracting the full span keeps the overshoot: with boundSize 128, a part at 0.5 goes to
    // -255.5, so the wrap leaves no gap between the halves.
    if (!flipDirection && c >= 0.0f) c -= 2.0f * boundSize;
    if (flipDirection && c <= 0.0f) c += 2.0f * boundSize;
    p.z = 0.0f;
    part->set_local_position(p);
  }
  if (!affectedByGlobalMovement) return;
  const float m = Lam_BalloonSpawner::skyMoveTime;
  if (Lam_Balloon::adjusting) {
    speed = startSpeed + Lam_Balloon::skyMoveTime * 3.0f * Lam_Balloon::yDifference;
  } else if (Lam_BalloonSpawner::centerBalloon && m <= 1.0f) {
    // The added speed is 0 at both ends of the centring and 87.5 at m = 0.5, so the band leaves
    // and rejoins startSpeed smoothly.
    speed = (1.0f - m) * m * 350.0f + startSpeed;
  } else {
    // Clamping the remaining gap keeps the speed from overshooting: coming down from 87.5 above
    // startSpeed takes 2.5 s.
    speed += eng::clamp(startSpeed - speed, -35.0f * dt, 35.0f * dt);
  }
}
