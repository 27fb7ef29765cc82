// The fox's jump from platform to platform.
// - JumpTo is refused when the height difference is under 5 or over 20 units, while a jump runs or
//   while VerticalJumping_GameManager::preventInput is set; JumpToPreviousPlatform always jumps.
// - A jump poses jumpClip by hand: frame min(end, start + round((end - start) t)) with t the
//   elapsed time over jumpDuration. Inside translateRegion the fox follows a quadratic Bezier from
//   the start through (mid x, target y + 5) eased twice by smooth step; the jump sound plays at
//   the region's first frame, the landing sound once the region is done. After t > 1 the fox sits
//   exactly on the target.
// - The fox faces left (scale x -1) when the target's x is negative, right otherwise.
// Our choice: a translateRegion whose start and end frames are equal moves the fox to the target in
// one step at that frame (no division by zero).
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/routine/routine.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "framework/gaf/Shared_AnimationPlayer.h"

class VerticalJumping_FoxController : public eng::Component {
  ENG_COMPONENT(VerticalJumping_FoxController, eng::Component)
 public:
  float jumpDuration = 1.0f;
  eng::Handle<eng::Transform> foxTransform;
  eng::Handle<Shared_AnimationPlayer> foxAnimation;
  Shared_AnimationPlayer::SubClip jumpClip;
  Shared_AnimationPlayer::SubClip translateRegion;
  std::shared_ptr<eng::AudioClip> jumpSound;
  std::shared_ptr<eng::AudioClip> landingSound;
  eng::RoutineHandle jumpEvent;
  bool jumpInProgress = false;
  eng::Vec2 previousPos;

  void describe(eng::FieldBinder& b) override;
  void JumpTo(eng::Vec2 toPosition);
  void JumpToPreviousPlatform();
  static eng::Vec2 midPoint(eng::Vec2 a, eng::Vec2 b);
  static eng::Vec2 Bezier2(eng::Vec2 s, eng::Vec2 p, eng::Vec2 e, float t);

 private:
  eng::Routine Jump(eng::Vec2 toPosition);
  eng::Transform* Fox();
  void PlayOneShot(const std::shared_ptr<eng::AudioClip>& clip);
};
