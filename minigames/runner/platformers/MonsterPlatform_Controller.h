// The monster that runs by itself over the floating logs (toward -x, pushed like the kit's runner)
// and jumps on a tap along jumpCurve x jumpForce over jumpDuration.
// - A tap jumps only from the ground (a ray 1 down meets groundLayer) while play runs, never during
//   a jump.
// - Every physics step of a jump: the body moves to (x + velocity.x x step, start y + curve x
//   jumpForce); kinematicVelocity is its movement over the step x 50. The jump ends at progress 1
//   with the land sound and one splash clip drawn at random.
// - Landing sink: a log's trigger (handed to the spawner at the first frame) reports the monster's
//   entry; with applyLandingAnimation, kinematicVelocity.y <= -9 and no sink playing, the running
//   object and the log sink 0.5 along landingCurve over landingAnimationLength (the standing object
//   follows the running one) and the log's first two children play their particles. An armed flag
//   (TriggerGameEndEvents) is put on that log at (log x - 4, -2.85).
// - OnItemPickup: the knock-back (impulse (15, 20) against the run, stars) pauses the push until
//   the body is more than 8 units (in x) from the hit or has come to rest (RunnerParts.h).
// - StopPlayer: the monster stands still; 1.5 s later the end screen (true, true, false, false),
//   then the music stops.
// Our choice (fault mended): a second StopPlayer (the flag's trigger entered again) changes
// nothing, so the screen ends once.
// Our choice (a mended fault: a monster that jumped over the flag ran on for good): a monster more
// than kFlagMissed past the placed flag, still running, arms it again for its next hard landing.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class RigidBody;
}  // namespace eng

class MonsterPlatform_Controller : public eng::Component {
  ENG_COMPONENT(MonsterPlatform_Controller, eng::Component)
 public:
  float forwardVelocity = 1.0f;
  float jumpForce = 5.0f;
  eng::AnimationCurve jumpCurve;
  float jumpDuration = 0.0f;
  int groundLayer = 0;
  eng::Handle<eng::RigidBody> rigidBody;
  eng::Handle<eng::CapsuleCollider> capsuleCollider2D;
  eng::Handle<eng::Object> gafAnimation;
  eng::Handle<eng::Object> rollinAnim;
  eng::Handle<eng::Object> starsOverHeadReference;
  eng::Handle<eng::Transform> flag;
  bool applyLandingAnimation = false;
  eng::AnimationCurve landingCurve;
  float landingAnimationLength = 0.0f;
  eng::Handle<eng::Object> standingMonsterAnimation;
  std::shared_ptr<eng::AudioClip> jumpSFX;
  std::shared_ptr<eng::AudioClip> landSFX;
  std::vector<std::shared_ptr<eng::AudioClip>> waterSplashSFX;

  float timeJumpStarted = 0.0f;
  eng::Vec2 jumpStartPos{};
  bool jumping = false;
  eng::Vec2 kinematicVelocity{};
  eng::Vec2 lastPos{};
  bool forceStopPlayer = false;
  bool stopForce = false;
  eng::Vec2 collidePosition{};
  bool playLandingAnim = false;
  float animStartTime = 0.0f;
  eng::Vec2 playerStartPos{};
  eng::Vec2 playerEndPos{};
  eng::Vec2 platformStartPos{};
  eng::Vec2 platformEndPos{};
  eng::Handle<eng::Transform> platformLandedOn;
  bool addFlag = false;

  static constexpr float kFlagMissed = 3.0f;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_physics_step() override;

  bool IsGrounded() const;
  void OnPlatformTriggerEnter(eng::Object* platform);
  void OnItemPickup();
  void TriggerGameEndEvents();
  void StopPlayer();
  void GoToNextScene();
  static void reflect(eng::ClassBuilder<MonsterPlatform_Controller>& b);

 private:
  bool flagPlaced_ = false;
  kits::EndOnce end_;
};
