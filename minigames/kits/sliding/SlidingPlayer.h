// The sliding kit's character: a 2D body with a circle collider (its object's name holds
// "SlidingCharacter"), a hinge joint for ropes and child art, pushed along its slope every grounded
// frame, jumping on the manager's taps and knocked back by obstacles.
// - Slots in order (derived characters replace them): AddForceBackward, the per-frame step, the
//   physics step, Jump, the late per-frame step.
// - While an instruction plays a grounded dynamic body waits static with the running art hidden; it
//   turns dynamic again (before the goal) once the instruction is over.
// - Grounded: the landing sound once per contact, ForwardVelocity along -RunningAnim's right axis, the
//   speed held to maxSpeed + extraSpeed (a roller's boost fades from 5 to 0 over boostDuration).
// - Jump: from the ground, before the goal, not jumping and more than 0.15 s after the last jump's
//   end; with AllowDoubleJump one more in the air restarts the jump. During a jump every physics step
//   lifts the body by jumpForce x step x the jump's remaining fraction.
// - Late step: the art tilts 1.5 degrees per frame with the change of height, held to
//   [MinRotation, MaxRotation], times the direction; the running clip runs at
//   clamp(|vx| x 1.5, MinFPS, 30) frames per second, whole numbers.
// - AddForceBackward pushes by -100 x FORCE; FORCE is (-45, 5) whenever the character is enabled.
// - StopPlayer stands the character at the finish: idle art, no speed, a static body, confetti around
//   the active "Flag" (or, with none, around the character itself) and the manager's ending.
// Our choice: groundLayer is a bit mask of layer numbers; the jump clip sequence restarts only when
// another sequence shows or it stopped.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class CircleCollider;
class ParticleSystem;
class RigidBody;
class VectorAnimationPlayer;
}  // namespace eng

class SlidingPlayer : public eng::Component {
  ENG_COMPONENT(SlidingPlayer, eng::Component)
 public:
  static inline bool IsGroundedGlobal = false;

  eng::Handle<eng::Transform> characterAnim;
  eng::Handle<eng::Object> idleAnim;
  eng::Handle<eng::Object> RunningAnim;
  eng::Handle<eng::Object> rollingAnim;
  eng::Handle<eng::VectorAnimationPlayer> clip;
  eng::Handle<eng::VectorAnimationPlayer> rollingClip;
  float MinFPS = 15.0f;
  eng::Handle<eng::Object> OnRope;
  float ForwardVelocity = 0.0f;
  float maxSpeed = 8.0f;
  eng::Handle<eng::RigidBody> rb;
  eng::Handle<eng::Object> ps;
  eng::Vec2 FORCE{};
  float lastYPos = 0.0f;
  float lastXPos = 0.0f;
  float DirectionFactor = 1.0f;
  float MinRotation = -30.0f;
  float MaxRotation = 20.0f;
  float curentRotation = 0.0f;
  float AnimationSpeed = 0.0f;
  bool Stop = false;
  bool AllowDoubleJump = false;
  int NumThisJump = 0;
  float jumpForce = 5.0f;
  float jumpDuration = 0.0f;
  float endTime = 0.0f;
  bool jumping = false;
  bool landing = false;
  int groundLayer = 0;
  eng::Handle<eng::ParticleSystem> starsOverHeadReference;
  std::shared_ptr<eng::AudioClip> birdsSoundEffect;
  std::shared_ptr<eng::AudioClip> playerJumpSFX;
  std::shared_ptr<eng::AudioClip> playerLandingSFX;
  eng::Handle<eng::Object> flagParticle;
  float extraSpeed = 0.0f;
  bool boost = false;
  float boostEndTime = 0.0f;
  float boostDuration = 2.5f;
  int particlesSpawned = 0;
  float lastParticleSpawnTime = 0.0f;
  eng::Vec2 particleSpawnPos{};
  eng::Vec2 prevVelocity{};
  bool forceIdleAnim = false;

  void describe(eng::FieldBinder& b) override;
  void on_enable() override;

  virtual void AddForceBackward();
  void update() override;
  void on_physics_step() override;
  virtual void Jump();

  // Public because the engine's registration reads the frame hooks.
  void late_update() override;

 protected:
  bool gameEnded = false;

 public:
  // A ray 1.2 down against groundLayer from the circle's centre raised by half its radius.
  bool IsGrounded() const;
  void AddForceForward();
  void AddForceForward(float customPower);
  void DisplayStarsOverHead();
  void hideStarsOverHead();
  void StopPlayer();
  void StopPlayerRunning(eng::Transform* Obj);
  void ResumePlayerRunning();
  void startRollState();
  void endRollState();
  static void reflect(eng::ClassBuilder<SlidingPlayer>& b);

 protected:
  // The hub's instruction is playing (derived characters hold still as the kit's does).
  static bool InstructionPlays();
  // The late step's tilt of the art with the change of height and direction, then the position kept.
  void Tilt();
  // The per-frame step from the ground test on: IsGroundedGlobal; on the ground (without gameEnded or
  // Stop) the landing sound once (a one-shot on landingSource), the push, the boost and the speed
  // limit, the running art or the flag confetti, the rolling clip stopped and its art hidden. False
  // (landing cleared) when the runner is not running on the ground.
  bool RunOnGround(eng::AudioSource* landingSource);
  void PlayOnce(const std::shared_ptr<eng::AudioClip>& c) const;
  static void Show(const eng::Handle<eng::Object>& o, bool on);
  eng::Handle<eng::CircleCollider> circle_;

 private:
  void boostPlayer() {
    extraSpeed = 5.0f;
    boost = true;
  }
};
