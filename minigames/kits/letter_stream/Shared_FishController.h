// The fish of a letter-sequence game: a tap makes it leap for 1 s along fishJumpAnimation (local
// y = curve(s) x jumpEffector - 4.33, the factor 0.65, rising toward 1 at 2 per second after a
// second tap within 0.3 s of the leap's start: the double jump). Taps 0.3 to 1 s after a leap's
// start do nothing. A wrong letter loops the reject frames once per second until 1 s after the leap
// lands. The ending glides the fish to x 0 over 1 s after the leap under way (or the next one) lands,
// then ends the screen through the hub.
// Our choice: an ending glide under way is not started again by a later landing, so the screen is
// ended once.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class Animator;
class ParticleSystem;
}  // namespace eng

class Shared_FishController : public eng::Component {
  ENG_COMPONENT(Shared_FishController, eng::Component)
 public:
  eng::Handle<eng::Transform> fishTransform;
  eng::Handle<eng::Animator> fishAnimator;
  eng::Handle<Shared_AnimationPlayer> fishAnimationPlayer;
  eng::AnimationCurve fishJumpAnimation;
  eng::Handle<eng::ParticleSystem> waterSplashParticle;
  std::vector<std::shared_ptr<eng::AudioClip>> splashSounds;
  Shared_AnimationPlayer::SubClip rejectAnimation;

  float jumpStartTime = 0.0f;
  bool isJumping = false;
  float lastActionTime = -1.0f;
  float jumpEffector = 0.0f;
  bool doubleJump = false;
  float time = 0.0f;
  bool playRejectAnimation = false;
  bool triggerEndingEvents = false;

  void describe(eng::FieldBinder& b) override;
  void update() override;

  void FishJump();
  void PlayRejectAnimation() { playRejectAnimation = true; }
  void ResumeFishAnimation();
  void TriggerWaterSplash();
  void TriggerEndGameEvents() { triggerEndingEvents = true; }
  static void reflect(eng::ClassBuilder<Shared_FishController>& b);

 private:
  eng::Routine EndGameEvents();
  void SetTrigger(uint32_t id) const;
  bool ending_ = false;
  kits::EndOnce end_;
};
