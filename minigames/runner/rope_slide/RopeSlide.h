// The rope slide: the sliding kit's course whose segments sometimes hang swinging ropes. The runner
// grabs a rope by touching its grab end, hangs on it, and each tap (after a lockout) flies it along a
// curve to the next rope or, at the last one, throws it up and forward back into running.
// - SlidingPlatformControllerMeemGame1 (the segments): every segment collider is solid from a
//   segment's first frame, so the templates carry their own pass trigger. A rope segment gets a
//   letter at spawnPoint1 and the last obstacle template 3 ahead of spawnPoint2; another segment gets,
//   on a draw of 1 or 3 from [0, 4), an obstacle from Obs[1 .. n-2] at spawnPoint1 (0, -2), else a
//   letter at spawnPoint1 (0, -4.5) and then a second letter at spawnPoint2 (0, -4.5) on a draw above
//   0.8 or an obstacle from Obs[1 .. n-2] at spawnPoint2 (1/0.6, -2).
// - SpawnRopePoint: at the segment's first frame, on a draw above 0.5, one copy of a random rope
//   template per RopePoints entry, at the scene root, its scale divided by 2.5; each copy closer than
//   7 to the rope placed before it (prevRope, shared by every segment) becomes that rope's nextRopeEnd.
// - RopeTrigger: grab on a trigger contact with the runner (not hanging, not flying, goal ahead);
//   pinned at the rope end + hingeOffset + (1/4.7, 0) while hanging; a tap more than 1.3 s after the
//   last flight start (starTime, shared by all ropes) flies 0.75 s along a Bezier raised by 4 to the
//   next rope, or throws with (-10, 11) at mass 3 without one; after the goal the runner is let go.
// Our choice (mending what would strand the runner): a linked rope outside [3.5, 9] counts as none,
// so the tap throws; a flight that ends without the next rope holding the runner is released into a
// throw; short obstacle lists skip the placement with one error per game naming the list.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "minigames/kits/sliding/SlidingPlatformController.h"

namespace eng {
class RigidBody;
}
class SlidingPlayer;

class SlidingPlatformControllerMeemGame1 : public SlidingPlatformController {
  ENG_COMPONENT(SlidingPlatformControllerMeemGame1, SlidingPlatformController)
 public:
  bool isThisPlatformWithRopes = false;
  eng::Handle<eng::Transform> spawnPoint2;

  bool IsThisPlatformWithRopes() const { return isThisPlatformWithRopes; }
  void SetIsThisPlatformWithRopes(bool v) { isThisPlatformWithRopes = v; }

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void Esta() override;
  void on_physics_step() override;

 protected:
  void Stablish() override;

 private:
  // Obs holds at least `n` templates; otherwise one error per game names the list.
  bool ObstaclesFor(size_t n);
};

class SpawnRopePoint : public eng::Component {
  ENG_COMPONENT(SpawnRopePoint, eng::Component)
 public:
  static inline eng::Handle<eng::Transform> prevRope;

  std::vector<eng::Handle<eng::Transform>> RopePoints;
  std::vector<eng::Handle<eng::Object>> Ropes;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
};

class RopeTrigger : public eng::Component {
  ENG_COMPONENT(RopeTrigger, eng::Component)
 public:
  static constexpr float kLockout = 1.3f;
  static constexpr float kFlightTime = 0.75f;
  static constexpr float kMinFlight = 3.5f;
  static constexpr float kMaxFlight = 9.0f;

  static inline eng::Vec2 startPos{};
  static inline eng::Quat startQuat = eng::Quat::identity();
  static inline float starTime = 0.0f;
  static inline eng::Handle<eng::AudioSource> ropeSwingAudioSource;

  eng::Handle<eng::Transform> player;
  eng::Handle<SlidingPlayer> slidingPlayer;
  eng::Handle<eng::RigidBody> rigidbody2D1;
  eng::Handle<eng::Transform> nextRopeEnd;
  eng::Vec2 midPos{};
  bool jumpingToRope = false;
  bool connected = false;
  bool stopThisIns = false;
  bool EnterTrigger = false;
  bool AllowHoldRopeMoreThanOncee = false;
  std::vector<std::shared_ptr<eng::AudioClip>> ropeGrabSounds;
  std::shared_ptr<eng::AudioClip> monsterJumpSound;
  eng::Vec3 hingeOffset{-0.5f, -1.5f, 0.0f};

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_disable() override;
  void update() override;
  void late_update() override;
  void on_physics_step() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
  void on_trigger_exit(const eng::ContactInfo& c) override;

  // Where the runner hangs on this rope.
  eng::Vec3 HangPosition() const;
  // The rope a tap flies to: nextRopeEnd when it hangs within [3.5, 9], else none.
  RopeTrigger* FlightTarget() const;

 private:
  bool Holding() const;
  void Pin();
  void Tap();
  void Fly(RopeTrigger& next);
  void Flight();
  void Land(RopeTrigger& next);
  // Lets the runner go; with `thrown` it leaves with (-10, 11) at mass 3 and the jump sound.
  void Release(bool thrown);
  void AfterGoal();
  void PlayGrab();
  eng::AudioSource* Source(size_t k) const;
};
