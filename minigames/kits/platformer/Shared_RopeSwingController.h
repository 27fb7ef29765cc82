// The rope swing: a tap (more than 1.1 s after the last leap began, none under way, the game not
// ended) makes the monster leap for 0.75 s along a quadratic arc, apex 7 above the midpoint, to the
// next rope end + hingeOffset, re-read every physics step; there it hangs from a hinge (added at the
// first attachment, re-enabled later) and swings with the leap's last velocity
// (displacement per step x 50). Reaching a rope without a pickup since the previous one is a miss
// (OnHitObstacle(1)), except the first rope. The ending hops the monster off to the flag and slides
// it there.
// Our choice (fault mended): after the last listed rope nextRopeEnd is none and taps are ignored
// until AddNextRope gives a new one; an empty list at the first frame is handled the same way.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class RigidBody;
}

class Shared_RopeSwingController : public eng::Component {
  ENG_COMPONENT(Shared_RopeSwingController, eng::Component)
 public:
  std::vector<eng::Handle<eng::Transform>> spawnedRopesEnd;
  eng::Handle<eng::Object> monsterReference;
  eng::Handle<eng::Object> idleMonsterReference;
  eng::Handle<eng::Object> rollingMonsterReference;
  eng::Vec3 hingeOffset{};
  eng::Handle<eng::Transform> flag;
  std::vector<std::shared_ptr<eng::AudioClip>> ropeGrabSounds;
  std::shared_ptr<eng::AudioClip> monsterJumpSound;
  eng::Handle<eng::AudioSource> ropeSwingAudioSource;

  eng::Handle<eng::Transform> nextRopeEnd;
  eng::Handle<eng::RigidBody> rigidBody;
  eng::Vec2 startPos{};
  eng::Vec2 midPos{};
  eng::Quat startQuat = eng::Quat::identity();
  float starTime = 0.0f;
  bool jumpingToRope = false;
  bool pickedUpItem = false;
  eng::Vec2 kinematicVelocity{};
  eng::Vec2 lastPos{};
  bool connected = false;
  bool passedFirstRope = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_physics_step() override;

  void AddNextRope(eng::Transform* ropeEnd);
  void AdvanceRope();
  void ItemPickUpEvent() { pickedUpItem = true; }
  void TriggerGameEndEvents();
  static eng::Vec2 Bezier2(eng::Vec2 s, eng::Vec2 p, eng::Vec2 e, float t);
  static void reflect(eng::ClassBuilder<Shared_RopeSwingController>& b);

 private:
  eng::Routine MonsterEndingAnimationEvent();
  void Attach();
  void PlayOnce(const std::shared_ptr<eng::AudioClip>& c) const;
  eng::Vec2 Target() const;
  static void SetActive(const eng::Handle<eng::Object>& h, bool a);
  static float Degrees(eng::Quat q);
  kits::EndOnce end_;
};
