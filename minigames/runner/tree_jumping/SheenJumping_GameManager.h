// The tree jumping game of sheen: the character climbs the tree by jumping from branch to branch;
// the child swipes right or left to the next branch on that side, or up to the next one on the
// side it is on. The tree and its letters are SheenJumping_PlatformSpawner's.
// - SheenJumping_GameManager, when created: gameEnded and finishedCollecting cleared, playerSide
//   set, the phases taken as 0.125, 0.5625 and 0.3125 of totalJumpDuration (JumpDurationGlobal =
//   the flight), the tree builder found, the object's audio source taken (every sound is a one-shot
//   on it). First frame: the skip handler joins the hub's OnTutorialSkipped; EnableChest(main, 100,
//   10); on a first visit of sheen the instruction routine (input held; 0.5 s, then
//   PlayMonsterInstruction(0.65, the clip's length or 0.5, 0.65, none); 0.65 s later the clip and
//   SetScreenSeen; input opens when the clip ends or at a skip, whichever comes first).
// - A jump (JumpRight / JumpLeft; jumpUp takes the side of the last jump): refused while input is
//   held, a jump is under way, the side has no branch, or the end screen is scheduled. It takes the
//   landing point from the tree (consuming the level and scoring its item), the curve's middle
//   point 2 (right) or 3 (left) above it, and adds a level. Each frame of a jump: the standing
//   object hides and the jumping one shows; during take-off the flight start moves with the clock;
//   during the flight the character follows Bezier2(start, middle, end, smoothstep(smoothstep(u)))
//   and the jump sound is scheduled 0.2 s (real time) after its first frame; the jump clip shows
//   the frame nearest p x frame count (at least 1), p = elapsed / totalJumpDuration; at p >= 1 the
//   jump is over.
// - itemPickedUp: the pop sound after the flight (real time) and the pop effect at the item after
//   it (game time); a correct letter counts up to correctItemsToPickup and, reaching it, turns the
//   letters ahead into stars ("Collect a star to finish"); a wrong one reports OnIncorrect(1) and,
//   before the target, shows the wrong burst at (x, y, 15) for 5 s. A star after the target ends
//   the game once ("Game Ended") and trims the tree.
// - loadNextScene: the scene's music stops and ShowEndScreen(true, true, false, false), once.
// - SwipeInput: one swipe per press, judged in the frames between press and release with strict
//   comparisons against threshHold (up, then left, then right; no down).
// - SheenJumping_CameraController: every frame toward target + offSet by a blend of physics step x
//   followSpeed; x held at offSet.x with keepCenter; its own z kept.
// Our choices: a skipped instruction does not start its clip afterwards (the screen is still
// marked seen at that point); the frame-step key (Space) exists in debug builds only.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class ParticleSystem;
class Prefab;
}  // namespace eng
class SheenJumping_PlatformSpawner;

class SheenJumping_GameManager : public eng::Component {
  ENG_COMPONENT(SheenJumping_GameManager, eng::Component)
 public:
  eng::Handle<SheenJumping_PlatformSpawner> platformSpawner;
  bool triggerJump = false;
  eng::Vec2 startPos{}, midPos{}, endPos{};
  float startTime = 0;
  static inline float JumpDurationGlobal = 0;
  int correctItemsToPickup = 0;
  float totalJumpDuration = 1;
  float animStartJumpDuration = 0, jumpDuration = 0, animEndJumpDuration = 0;
  float animStartTime = 0;
  eng::Handle<eng::Object> idleAnim, jumpAnimation;
  // The wrong-letter burst (a template with a particle system).
  eng::Handle<eng::Object> wrongItemBurst;
  eng::Handle<eng::ParticleSystem> popParticleEffect;
  std::shared_ptr<eng::AudioClip> jumpSoundClip, wrongSFX, bubblePopSfx, tutorialAudio;
  eng::Handle<eng::AudioSource> _audioSource;
  static inline bool gameEnded = false;
  static inline bool finishedCollecting = false;
  bool preventInput = false;
  bool playerSide = true;
  bool playedJumpSound = false;
  unsigned countTest = 1;

  int collectedItems() const { return collectedItems_; }
  void set_collectedItems(int v) { collectedItems_ = v; }

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void on_disable() override;
  void update() override;

  void JumpRight() { Jump(true); }
  void JumpLeft() { Jump(false); }
  void jumpUp();
  void spawnNextPlatform();
  void itemPickedUp(bool correct, eng::Vec2 itemPos, bool starItem);
  void PlaySoundClip(const std::shared_ptr<eng::AudioClip>& clip, float delay);
  void PlayWrongSoundClip(float delay) { PlaySoundClip(wrongSFX, delay); }
  static eng::Vec2 Bezier2(eng::Vec2 s, eng::Vec2 p, eng::Vec2 e, float t);
  void loadNextScene();
  static void reflect(eng::ClassBuilder<SheenJumping_GameManager>& b);

 private:
  void Jump(bool right);
  void OnTutorialSkipped();
  eng::Routine Instruction();
  eng::Routine PlayLater(std::shared_ptr<eng::AudioClip> clip, float delay);
  eng::Routine PopLater(eng::Vec2 at, float delay);
  eng::Routine BurstLater(eng::Handle<eng::Object> burst, float delay);
  void OneShot(const std::shared_ptr<eng::AudioClip>& clip);
  int collectedItems_ = 0;
  kits::EndOnce end_;
  SkipSubscription skip_;
};

class SwipeInput : public eng::Component {
  ENG_COMPONENT(SwipeInput, eng::Component)
 public:
  eng::Vec2 firstPressPos{}, secondPressPos{}, currentSwipe{};
  float threshHold = 0;
  bool measure = false;

  void describe(eng::FieldBinder& b) override { b.field("threshHold", threshHold); }
  void update() override { Swipe(); }
  void Swipe();
  void RightSwipe();
  void LeftSwipe();
  void UpSwipe();
  static void reflect(eng::ClassBuilder<SwipeInput>& b) {
    b.method("RightSwipe", &SwipeInput::RightSwipe).method("LeftSwipe", &SwipeInput::LeftSwipe).method("UpSwipe", &SwipeInput::UpSwipe);
  }

 private:
  SheenJumping_GameManager* Manager() const;
};

class SheenJumping_CameraController : public eng::Component {
  ENG_COMPONENT(SheenJumping_CameraController, eng::Component)
 public:
  eng::Handle<eng::Transform> target;
  float followSpeed = 0;
  bool keepCenter = false;
  eng::Vec3 offSet{};

  void describe(eng::FieldBinder& b) override;
  void update() override;
};
