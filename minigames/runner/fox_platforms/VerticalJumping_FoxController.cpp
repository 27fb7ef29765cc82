/*
 * Carries the fox from platform to platform along a curved path, in step with its jump animation.
 * JumpTo checks a request and starts the Jump routine, while JumpToPreviousPlatform replaces a
 * running jump and goes back to the start point saved by the last one. Jump derives the frame from
 * elapsed time and the position from the frame, so picture and movement stay together.
 * jumpInProgress holds off further requests until the landing.
 */
#include "minigames/runner/fox_platforms/VerticalJumping_FoxController.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "minigames/runner/fox_platforms/VerticalJumping_GameManager.h"

void VerticalJumping_FoxController::describe(eng::FieldBinder& b) {
  b.field("jumpDuration", jumpDuration);
  b.field("foxTransform", foxTransform);
  b.field("foxAnimation", foxAnimation);
  b.field("jumpClip", jumpClip);
  b.field("translateRegion", translateRegion);
  b.field("jumpSound", jumpSound);
  b.field("landingSound", landingSound);
  b.field("jumpInProgress", jumpInProgress);
  b.field("previousPos", previousPos);
}

eng::Transform* VerticalJumping_FoxController::Fox() {
  eng::Transform* t = foxTransform.get();
  return t ? t : &transform();
}

void VerticalJumping_FoxController::PlayOneShot(const std::shared_ptr<eng::AudioClip>& clip) {
  if (!clip) return;
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->play_one_shot(clip);
}

// The control point lies halfway across and 5 above the destination: from (0, 0) to (4, 8) it is
// (2, 13), which bends the path into an arc.
eng::Vec2 VerticalJumping_FoxController::midPoint(eng::Vec2 a, eng::Vec2 b) { return {(a.x + b.x) * 0.5f, b.y + 5.0f}; }

eng::Vec2 VerticalJumping_FoxController::Bezier2(eng::Vec2 s, eng::Vec2 p, eng::Vec2 e, float t) {
  const float u = 1.0f - t;
  return s * (u * u) + p * (2.0f * u * t) + e * (t * t);
}

void VerticalJumping_FoxController::JumpTo(eng::Vec2 toPosition) {
  const float dy = std::fabs(toPosition.y - Fox()->position().y);
  // Only the height difference counts. A fox at y 10 accepts targets from 15 to 30 and from -10 to
  // 5, and refuses its own row.
  if (dy < 5.0f || dy > 20.0f || jumpInProgress || VerticalJumping_GameManager::preventInput) return;
  jumpEvent = start_routine(Jump(toPosition));
}

// Skips the checks in JumpTo, so it works in mid-jump too; the old routine must stop first, or
// both would move the fox.
void VerticalJumping_FoxController::JumpToPreviousPlatform() {
  stop_routine(jumpEvent);
  jumpEvent = start_routine(Jump(previousPos));
}

eng::Routine VerticalJumping_FoxController::Jump(eng::Vec2 toPosition) {
  jumpInProgress = true;
  eng::Transform* fox = Fox();
  const eng::Vec3 scale = fox->local_scale();
  fox->set_local_scale({toPosition.x < 0.0f ? -1.0f : 1.0f, scale.y, scale.z});
  const eng::Vec3 from3 = fox->position();
  const eng::Vec2 start{from3.x, from3.y};
  previousPos = start;
  const eng::Vec2 mid = midPoint(start, toPosition);
  // Keeps the end from falling below the start, since the unsigned subtraction further down would
  // wrap to a huge number.
  const uint32_t end = std::max(jumpClip.endFrame, jumpClip.startFrame);
  bool jumpSoundPlayed = false;
  bool landed = false;
  float elapsed = 0.0f;
  // A duration of zero or less skips the loop, and the fox is placed straight on the target.
  while (jumpDuration > 0.0f && elapsed / jumpDuration <= 1.0f) {
    const float t = elapsed / jumpDuration;
    // For frames 10 to 30, a quarter of the duration gives step 5 and so frame 15.
    const uint32_t step = static_cast<uint32_t>(std::max(0, eng::round_to_int(static_cast<float>(end - jumpClip.startFrame) * t)));
    const uint32_t frame = std::min(end, jumpClip.startFrame + step);
    if (Shared_AnimationPlayer* anim = foxAnimation.get()) anim->SetFrame(frame);
    if (frame >= translateRegion.startFrame && frame <= translateRegion.endFrame) {
      if (!jumpSoundPlayed) {
        jumpSoundPlayed = true;
        PlayOneShot(jumpSound);
      }
      const float span = static_cast<float>(translateRegion.endFrame) - static_cast<float>(translateRegion.startFrame);
      // Progress through the moving frames alone: in a region from 14 to 24, frame 19 gives 0.5. A
      // region of one frame counts as complete at once.
      const float d = span > 0.0f ? (static_cast<float>(frame) - static_cast<float>(translateRegion.startFrame)) / span : 1.0f;
      const float eased = eng::smooth_step(0.0f, 1.0f, eng::smooth_step(0.0f, 1.0f, d));
      const eng::Vec2 p = Bezier2(start, mid, toPosition, eased);
      fox = Fox();
      fox->set_position({p.x, p.y, fox->position().z});
      if (d >= 1.0f && !landed) {
        landed = true;
        PlayOneShot(landingSound);
      }
    }
    elapsed += eng::Time::dt();
    co_await eng::NextFrame{};
  }
  fox = Fox();
  // Frame times rarely end exactly on the duration, so the fox is set on the exact target after
  // the loop.
  fox->set_position({toPosition.x, toPosition.y, fox->position().z});
  jumpInProgress = false;
}
