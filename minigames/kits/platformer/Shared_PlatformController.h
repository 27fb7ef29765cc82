// The platformer kit's runner: while startGame is set it is pushed toward -x (speed limited to
// forwardVelocity), jumps on a tap when grounded along jumpCurve x jumpForce over jumpDuration, and
// plays its run loop and jump as frame ranges of one vector clip.
// - Run loop: one frame per playFrameEach (0.05 s) of frame time, at most one per rendered frame.
// - Jump, every physics step: frame = start + t x (end - start) rounded half to even; jumpTime = t,
//   0 once the jump ends.
// - IsGrounded: a ray 0.5 down from the body against groundLayer.
// Our choice: groundLayer is a bit mask of layer numbers (bit n: layer n); disableGizmos has no run-time
// effect.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class RigidBody;
class VectorAnimationPlayer;
}  // namespace eng

class Shared_PlatformController : public eng::Component {
  ENG_COMPONENT(Shared_PlatformController, eng::Component)
 public:
  struct subClip : Shared_AnimationPlayer::SubClip {};

  subClip runAnim;
  subClip actionAnim;
  eng::Handle<eng::VectorAnimationPlayer> gafAnimation;
  float forwardVelocity = 1.0f;
  float jumpForce = 5.0f;
  eng::AnimationCurve jumpCurve;
  float jumpDuration = 0.0f;
  int groundLayer = 0;
  eng::Handle<eng::RigidBody> rigidBody;
  eng::Handle<eng::Object> starsOverHeadReference;
  std::shared_ptr<eng::AudioClip> jumpSound;
  std::shared_ptr<eng::AudioClip> jumpLand;
  bool specialEvent = false;
  bool disableGizmos = false;

  const float playFrameEach = 0.05f;
  float deltaTimeTotal = 0.0f;
  uint32_t frm = 1;
  bool jumping = false;
  float timeJumpStarted = 0.0f;
  eng::Vec2 jumpStartPos{};
  float jumpTime = 0.0f;
  bool disableJumping = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_physics_step() override;

  bool IsGrounded() const;
  void TriggerObstacleHitEvents();
  void TriggerGameEndEvents();
  void SpecialEvent();
  static void reflect(eng::ClassBuilder<Shared_PlatformController>& b);
  // The run of the kit's runners: a push of forwardVelocity x 3 against the body's right direction,
  // then the velocity limited to forwardVelocity.
  static void RunForward(eng::RigidBody& body, const eng::Transform& t, float forwardVelocity);

 private:
  void ShowFrame();
  void PlayOnce(const std::shared_ptr<eng::AudioClip>& c) const;
  kits::EndOnce end_;
};
