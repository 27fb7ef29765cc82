// The unicycle runner of the platformer kit: it waits (animation paused) while startGame is clear,
// then runs toward -x like the kit's player (speed limited to forwardVelocity) and jumps on a tap
// when a 1-unit ray down hits groundLayer; the jump drives the jump sub-clip by its progress. At the
// end the flag is planted once, 14 units ahead at (x - 14, -1.42), at the next physics step outside
// a jump; reaching it stops the ride and ends the screen.
// Our choice: groundLayer is a bit mask of layer numbers (bit n: layer n); disableGizmos has no
// run-time effect.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/scene/component.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class RigidBody;
}

class UniCycle_Controller : public eng::Component {
  ENG_COMPONENT(UniCycle_Controller, eng::Component)
 public:
  float forwardVelocity = 1.0f;
  float jumpForce = 5.0f;
  eng::AnimationCurve jumpCurve;
  float jumpDuration = 0.0f;
  int groundLayer = 0;
  eng::Handle<Shared_AnimationPlayer> animationPlayer;
  Shared_AnimationPlayer::SubClip jumpClip;
  eng::Handle<eng::RigidBody> rigidBody;
  eng::Handle<eng::Transform> flag;
  eng::Handle<eng::Object> starsOverHeadReference;
  std::shared_ptr<eng::AudioClip> jumpSFX;
  std::shared_ptr<eng::AudioClip> landSFX;
  bool disableGizmos = false;

  float timeJumpStarted = 0.0f;
  eng::Vec2 jumpStartPos{};
  bool jumping = false;
  bool animPaused = false;
  bool forceStopMotion = false;
  bool flagAdded = false;
  bool setForceStop = false;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  void on_physics_step() override;

  bool IsGrounded() const;
  void AddFlag();
  void TriggerGameEndEvents() { setForceStop = true; }
  void OnFlagEnter();
  void OnObstacleHit();
  static void reflect(eng::ClassBuilder<UniCycle_Controller>& b) {
    b.method("TriggerGameEndEvents", &UniCycle_Controller::TriggerGameEndEvents)
        .method("OnFlagEnter", &UniCycle_Controller::OnFlagEnter)
        .method("OnObstacleHit", &UniCycle_Controller::OnObstacleHit)
        .method("AddFlag", &UniCycle_Controller::AddFlag);
  }

 private:
  void PlayOnce(const std::shared_ptr<eng::AudioClip>& c) const;
  kits::EndOnce end_;
};
