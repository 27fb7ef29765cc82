// The jumpers of the jump collecting game: a rabbit or a monster that jumps up and down without
// pause while input is open, steered sideways by the pointer while in the air.
// - A jump: the jump sound, 0.15 s of startJumping posed by hand, the flight (height drawn from
//   jumpHeightRange; y = start + height x jumpCurve(t), t = half the flight clock, which runs at
//   frame time while t <= 0.5 and 1.35 x frame time after, so the rise takes 1 s and the fall about
//   0.74 s), the landing sound and 0.15 s of jumpLand, then onLandEvent; the next frame jumps again.
// - Steering (in the air, input open): x moves toward the pointer's world x clamped to
//   horizontalRange, by Lerp with frame time x 10 (rabbit) or x 20 (monster). The pointer's last
//   position counts whether a finger is down or not.
// - The monster drifts back toward its first position along returnCurve late in each flight and
//   ignores the pointer from the moment returnCurve rises above 0 past the top until it lands.
// Our choice (a mended fault: a flight ends on its last frame before t passes 1, a little above its
// start, so every hop began higher than the last and the jumper rose off the screen): the height
// of the first jump's start is the ground; every jump starts from it and lands back on it exactly.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "framework/gaf/Shared_AnimationPlayer.h"

// What both jumpers share; each kind is its own component.
class JumpCollectingJumper : public eng::Component {
  ENG_COMPONENT(JumpCollectingJumper, eng::Component)
 public:
  eng::Vec2 jumpHeightRange{30, 40};
  eng::AnimationCurve jumpCurve;
  eng::Vec2 horizontalRange;
  Shared_AnimationPlayer::SubClip startJumping;
  Shared_AnimationPlayer::SubClip inAirAnimation;
  Shared_AnimationPlayer::SubClip jumpLand;
  std::shared_ptr<eng::AudioClip> jumpSound;
  std::shared_ptr<eng::AudioClip> jumpLandSound;
  eng::Handle<Shared_AnimationPlayer> animationPlayer;
  eng::Handle<eng::Transform> characterTransform;
  eng::EventList onLandEvent;
  bool jumpInProgress = false;
  bool inAir = false;

  void describe(eng::FieldBinder& b) override;
  void update() override;

 protected:
  virtual float SteerRate() const = 0;
  virtual bool Steerable() const { return inAir; }
  // The flight's x at t before the lift blends toward the current x.
  virtual float FlightStartX(float currentX, float t) { (void)t; return currentX; }
  virtual void OnFlight(float t) { (void)t; }
  virtual void OnLanded() {}
  eng::Transform* Body();

 private:
  eng::Routine Jump();
  void Pose(const Shared_AnimationPlayer::SubClip& c, float t);
  void PlayOneShot(const std::shared_ptr<eng::AudioClip>& clip);

  bool hasGround_ = false;
  float groundY_ = 0.0f;
};

class JumpCollecting_RabbitController : public JumpCollectingJumper {
  ENG_COMPONENT(JumpCollecting_RabbitController, JumpCollectingJumper)
 public:
  Shared_AnimationPlayer::SubClip idleClip;
  Shared_AnimationPlayer::SubClip eatingCarrot;

  void describe(eng::FieldBinder& b) override;
  void OnInstructionStart();
  static void reflect(eng::ClassBuilder<JumpCollecting_RabbitController>& b) {
    b.method("OnInstructionStart", &JumpCollecting_RabbitController::OnInstructionStart);
  }

 protected:
  float SteerRate() const override { return 10.0f; }
  void OnLanded() override;
};

class JumpCollecting_MonsterController : public JumpCollectingJumper {
  ENG_COMPONENT(JumpCollecting_MonsterController, JumpCollectingJumper)
 public:
  eng::AnimationCurve returnCurve;
  eng::Vec2 originalPosition;
  bool discardPosition = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;

 protected:
  float SteerRate() const override { return 20.0f; }
  bool Steerable() const override { return inAir && !discardPosition; }
  float FlightStartX(float currentX, float t) override;
  void OnFlight(float t) override;
};
