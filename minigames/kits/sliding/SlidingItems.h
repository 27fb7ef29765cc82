// The sliding kit's letter item and obstacle, created on a segment's spawn point.
// - SlidingCollectableItem, slots in order: collect, the per-frame step. The character (a name
//   holding "SlidingCharacter") entering its trigger collects it: the manager counts it, the letter
//   art hides, the collider goes off, the particles (when PlayPS) and the sound play and a chest trail
//   of 1 s starts from the item. Once the goal is reached every item hides itself.
// - SlidingObstacle: a contact that begins makes its body kinematic; the character's contact counts a
//   hit (OnHitObstacle(1), stars over the character, its AddForceBackward, the hit effect), after
//   which the collider is off for 0.9 s; the touch that finds MaxNumDamegee earlier touches removes it
//   for good unless IsNotAllowDestroyOnTouch. While the character stays in contact it is eased away
//   every > 0.05 s. An obstacle of the instruction hides 0.1 s in when no instruction plays.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace eng {
class Collider;
class ParticleSystem;
class RigidBody;
class SpriteRenderer;
}  // namespace eng
class SlidingGameManager;

class SlidingCollectableItem : public eng::Component {
  ENG_COMPONENT(SlidingCollectableItem, eng::Component)
 public:
  eng::Handle<SlidingGameManager> mngr;
  eng::Handle<eng::SpriteRenderer> frame;
  bool PlayPS = false;
  eng::Handle<eng::ParticleSystem> ps;
  std::shared_ptr<eng::AudioClip> clip;
  eng::Handle<eng::AudioSource> AS;
  std::string latter;
  eng::Color particleColor{1.0f, 0.92f, 0.016f, 1.0f};

  void describe(eng::FieldBinder& b) override;
  void on_trigger_enter(const eng::ContactInfo& c) override;

 protected:
  virtual void collect();

 public:
  // Public because the engine's registration reads the frame hooks.
  void update() override;
};

namespace kits {
// What the letter pickups that games derive with a whip sound share (their own collect and
// per-frame steps call these):
// - CollectWithWhip: the whip source plays, the manager counts the letter, ps plays (with playPs),
//   clip then pick play as one-shots on AS, and a chest trail of 1 s leaves from where it was taken,
//   which it returns.
// - PopInPlace: the frame hides, the correct sound and particle play at `at`, and the item's own
//   "Destroyy" runs 1 s later.
// - LeaveAfterGoal (every frame once the goal is reached): the kit's run and landing sources are
//   switched off and the item's own "SetActiveFalse" runs 0.9 s after the goal was first seen.
eng::Vec3 CollectWithWhip(SlidingCollectableItem& item, eng::AudioSource* whip, const std::shared_ptr<eng::AudioClip>& pick,
                          bool playPs);
void PopInPlace(SlidingCollectableItem& item, eng::Vec3 at);
void LeaveAfterGoal(SlidingCollectableItem& item);
}  // namespace kits

class SlidingObstacle : public eng::Component {
  ENG_COMPONENT(SlidingObstacle, eng::Component)
 public:
  bool tutorialObstacle = false;
  eng::Handle<SlidingGameManager> mngr;
  eng::Handle<eng::SpriteRenderer> sr;
  eng::Handle<eng::ParticleSystem> ps;
  std::shared_ptr<eng::AudioClip> Hit;
  bool IsNotAllowDestroyOnTouch = false;
  int Hitcount = 0;
  float timer = 0.0f;
  float moveBackword = 0.0f;
  int MaxNumDamegee = 3;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_collision_enter(const eng::Collision& c) override;
  void on_collision_stay(const eng::Collision& c) override;

  void IsTutorialPlaying();
  void HitEffict();
  eng::Routine SetOffCollider();
  static void reflect(eng::ClassBuilder<SlidingObstacle>& b);

 private:
  bool Spent() const { return !IsNotAllowDestroyOnTouch && Hitcount == MaxNumDamegee; }
  eng::Handle<eng::Collider> col_;
  eng::Handle<eng::RigidBody> rb_;
};
