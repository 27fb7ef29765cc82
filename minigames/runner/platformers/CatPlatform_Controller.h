// The cat that runs by itself (toward +x) pushing a ball of wool that rolls, and grows with every
// letter picked, and jumps on a tap when it stands on ground with room above.
// - Every frame while not stopped: the wool's parent keeps woolOffset.x from the cat's leg, the
//   wool's scale blends toward woolScale by the frame time; while also running (play on, no
//   knock-back) the push of forwardVelocity x 3 along the cat's right, velocity.x kept in
//   [0, forwardVelocity], and the wool turns -900 x dt / (|scale| / 3) degrees.
// - Tap: not jumping, a ray 1 down meets groundLayer, a ray 4 up meets none of it (CanJump), play
//   on and the game not won: Jump (the jump clip then the running loop, an upward impulse of
//   jumpForce, "AfterJumpEnds" after jumpDuration).
// - OnLetterPickUp: woolScale grows by (0.35, 0.35), its length held at 4 at most.
// - StopPlayer: waits, however long, until the cat stands on ground at local y -2 or below; then
//   the wool's tweens are killed and it goes home, the cat sits (static body) and 1.5 s later the
//   end screen (true, true, false, true), then the music stops.
// Our choice: the knock-back throws the cat back against its run, as it does the monster (an
// impulse (15, 20) along +x would throw it forward). A second StopPlayer changes nothing.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class RigidBody;
}  // namespace eng

class CatPlatform_Controller : public eng::Component {
  ENG_COMPONENT(CatPlatform_Controller, eng::Component)
 public:
  float forwardVelocity = 1.0f;
  float jumpForce = 5.0f;
  float jumpDuration = 0.0f;
  int groundLayer = 0;
  Shared_AnimationPlayer::SubClip sitIdle;
  Shared_AnimationPlayer::SubClip sitToRunning;
  Shared_AnimationPlayer::SubClip runningLoop;
  Shared_AnimationPlayer::SubClip jump;
  float jumpAnimSpeed = 1.0f;
  float runningAnimSpeed = 1.0f;
  eng::Handle<eng::RigidBody> rigidBody;
  eng::Handle<eng::CapsuleCollider> capsuleCollider2D;
  eng::Handle<Shared_AnimationPlayer> catAnimation;
  eng::Handle<eng::Object> starsOverHeadReference;
  eng::Handle<eng::Transform> flag;
  eng::Handle<eng::Transform> woolTransformParent;
  eng::Handle<eng::Transform> woolTransform;
  eng::Handle<eng::Transform> catLegTransform;
  eng::Vec2 woolOffset{};
  std::shared_ptr<eng::AudioClip> jumpSFX;
  std::shared_ptr<eng::AudioClip> landSFX;

  float timeJumpStarted = 0.0f;
  eng::Vec2 jumpStartPos{};
  bool jumping = false;
  eng::Vec2 woolScale{1, 1};
  eng::Vec2 woolStartPosition{};
  eng::Vec2 woolParentStartPosition{};
  eng::Vec2 kinematicVelocity{};
  eng::Vec2 lastPos{};
  bool forceStopPlayer = false;
  bool stopForce = false;
  eng::Vec2 collidePosition{};

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;

  bool IsGrounded() const;
  bool CanJump() const;
  void Jump();
  void AfterJumpEnds();
  void StartRunningAnimation();
  void OnItemPickup();
  void OnLetterPickUp();
  void StopPlayer();
  void GoToNextScene();
  static void reflect(eng::ClassBuilder<CatPlatform_Controller>& b);

 private:
  eng::Routine IEStopPlayer();
  bool stopping_ = false;
  kits::EndOnce end_;
};
