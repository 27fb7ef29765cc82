// The lam climbing game: a tap on a balloon makes the monster jump onto it (a Bezier over 0.85 s
// through the midpoint 7 higher, then a dip of the balloon under its weight); each landing on a
// new letter balloon counts, sends a particle to the hive and a trail to the chest; the tenth
// wins: the letters vanish, the birds stop coming, the balloon glides to the centre, the monster
// jumps for joy from +1.5 s and the end screen (true, true, false, false) follows at +2.5 s.
// - First frame: OccupiedSide 0, the chest (main camera, 100, 10), the skip subscription, spawning
//   held until the first visit's instruction ends (at once on a repeat visit or a skip).
// - A jump is refused during a jump and onto the balloon the monster is on or jumping to. Back onto
//   the balloon of the last counted landing, or onto a wrong balloon (whose dip ends at half time),
//   counts nothing.
// - OnObstacleCollide (a bird touching the monster, reported by the kit's obstacle): the collision
//   sound, the stars, the monster's rolling body shaken 0.35 s and the bird 1 s, OnHitObstacle(1);
//   nothing else changes, at any time.
// Our choice (faults mended): the win runs once; after it every jump is refused, so nothing is
// counted again and the end screen comes once. The victory dip holds back while the win's
// centring still moves the balloon and then starts from where the centring left it (it would
// otherwise pin the balloon half-way from +1.5 s).
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/routine/routine.h"
#include "engine/scene/field_binder.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"
#include "minigames/kits/platformer/Shared_ObstacleObject.h"

class Lam_BalloonSpawner;
class Lam_Balloon;

class Lam_BalloonGameManager final : public eng::Component, public kits::IObstacleHits {
  ENG_COMPONENT(Lam_BalloonGameManager, eng::Component)
 public:
  static inline int OccupiedSide = 0;
  static const int ItemCollected;

  int correctBalloonsToPass = 10;
  int balloonsPassed = 0;
  eng::Handle<eng::Transform> monsterReference;
  eng::Handle<eng::Object> monsterAutoJumpReference;
  eng::Handle<eng::Object> idleAnimationReference;
  eng::Handle<eng::Object> rollAnimationReference;
  eng::Handle<eng::Transform> currentBalloon;
  eng::Handle<eng::Transform> chosenBalloon;
  eng::Handle<eng::Object> starsOverHead;
  eng::Handle<eng::Transform> particleToHive;
  eng::Handle<eng::Transform> hiveReference;
  std::shared_ptr<eng::AudioClip> jumpSound;
  std::shared_ptr<eng::AudioClip> jumpLandSound;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  std::shared_ptr<eng::AudioClip> collisionSound;
  eng::AnimationCurve jumpCurve;
  eng::AnimationCurve balloonLandingCurve;
  bool isJumping = false;
  bool playingBalloonAnim = false;
  float timeStarted = 0.0f;
  eng::Vec2 startPosition{};
  eng::Vec2 midPosition{};
  eng::Vec2 endPosition{};
  eng::Handle<Lam_BalloonSpawner> balloonSpawner;
  bool moveParticle = false;
  eng::Vec2 particleStartPos{};
  float particleToHiveStartTime = 0.0f;
  bool autoJump = false;
  bool sameBalloon = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_disable() override;

  void OnObstacleCollide(eng::Object* o) override;
  void jumpToBalloon(eng::Transform* b);
  void OnLandingEvents();
  void OnWinEvents();
  void StartAutoJump();
  void LoadNextScene();
  static eng::Vec2 Bezier2(eng::Vec2 s, eng::Vec2 p, eng::Vec2 e, float t);
  void Retry();
  void ShowEndScreen() {}
  void Instance_OnTutorialSkipped();
  // The win has run: jumps are refused from then on.
  bool won() const { return won_; }
  static void reflect(eng::ClassBuilder<Lam_BalloonGameManager>& b);

 private:
  eng::Routine ShowInstructions();
  void Fly(float e);
  void Land(float e);
  void HoldSpawning(bool hold);
  Lam_Balloon* Chosen() const;
  eng::AudioSource* Audio() const;
  SkipSubscription skip_;
  bool landing_ = false;
  bool won_ = false;
  kits::EndOnce end_;
};
