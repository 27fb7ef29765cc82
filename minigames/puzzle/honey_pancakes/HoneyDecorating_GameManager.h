// The honey pancakes game: a belt carries batches of pancakes (1 to 5, one of each batch showing the
// letter) under a spoon the child moves sideways; held, the spoon drips honey that fills the
// pancakes stage by stage; a full pancake goes to the monster, who eats the right one and spits
// out a wrong one. 3.5 s after the fifth right pancake the music stops and the end screen shows.
// - Drop attempts come more than 0.1 s apart while the spoon is held; each drop is made 0.1 s of
//   real time after its attempt, its particles pushed down by initialDropForce. Attempts are
//   refused while a drop is pending, while the monster eats, and after the end.
// - The end routine starts once (however many pancakes finish in its 3.5 s or after), and the
//   spoon stops dripping at the end.
// - The belt (HoneyDecorating_PancakeManager) runs only while gameStarted: 18 units/s left at
//   factor 1, steered by the steering pancake's x: clamp(x/60, 0.08, 1.3) while it comes, centred
//   on x -7.5 while the monster eats, back toward 1 after a right pancake. Past x -18 the batch is
//   replaced (the outgoing pancakes can no longer decide, the first batch's included) and
//   destroyed 2.5 s later. A steering pancake destroyed with its batch reads as the newest batch's
//   right pancake; with none the belt stands still.
// - Our choice: the Space key's belt toggle is a debugging aid of debug builds only; a landed honey
//   particle becomes a child of its pancake, so it rides along until it is destroyed 1.2 s later.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class Animator;
class Prefab;
class SpriteRenderer;
class Sprite;
class VectorAnimationPlayer;
}  // namespace eng
class HoneyDecorating_PancakeManager;

class HoneyDecorating_GameManager : public eng::Component {
  ENG_COMPONENT(HoneyDecorating_GameManager, eng::Component)
 public:
  static inline int pancakesCount = 1;
  static inline bool gameStarted = false;

  eng::Handle<eng::Transform> honeySpoon;
  std::shared_ptr<eng::Prefab> honeyDropPrefab;
  eng::Handle<eng::Transform> liquidPool;
  eng::Vec2 honeyDropOffset{};
  float initialDropForce = 10;
  eng::Handle<eng::Animator> honeyAnimator;
  eng::Handle<HoneyDecorating_PancakeManager> pancakesManager;
  eng::Handle<eng::Transform> particleToHive;
  eng::Vec2 particleStartPos{};
  std::shared_ptr<eng::AudioClip> correctLetterSFX;
  std::shared_ptr<eng::AudioClip> wrongSFX;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  bool isMovingHoneySpoon = false;
  bool droppingHoney = false;
  float timeStartedSqueezing = 0;
  bool finishedSqueezing = false;
  bool endStarted = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;
  void update() override;

  void StartMovingHoneySpoon();
  void StopMovinghoney();
  void DropHoney();
  void RoundSucceeded(bool correct);
  void PlayPickupSound(bool correct);
  void PlayParticleEffect();
  void Instance_OnTutorialSkipped();
  eng::Routine ShowInstructions();
  eng::Routine DropRoutine(eng::Vec2 at, float delay);
  eng::Routine EndRoutine();

  static void reflect(eng::ClassBuilder<HoneyDecorating_GameManager>& b);

 private:
  eng::AudioSource* Audio() const;
  SkipSubscription skip_;
  kits::EndOnce end_;
};

class HoneyDecorating_PancakeManager : public eng::Component {
  ENG_COMPONENT(HoneyDecorating_PancakeManager, eng::Component)
 public:
  static inline bool stopSqueezingLemon = false;
  static inline eng::Handle<eng::Transform> currentCorrectPancake;

  std::shared_ptr<eng::Prefab> pancakePrefab;
  std::vector<std::shared_ptr<eng::Sprite>> correctLetterSprites;
  std::vector<std::shared_ptr<eng::Sprite>> wrongLetterSprites;
  std::vector<eng::Handle<eng::Transform>> conveyorRollersReference;
  std::shared_ptr<eng::Prefab> pancakesContainerPrefab;
  eng::Handle<eng::VectorAnimationPlayer> monsterAcceptAnimation;
  eng::Handle<eng::VectorAnimationPlayer> monsterRejectAnimation;
  std::shared_ptr<eng::AudioClip> eatingGulpSfx;
  std::shared_ptr<eng::AudioClip> tongueSlurpSfx;
  std::shared_ptr<eng::AudioClip> buzzSoundSfx;
  eng::Handle<eng::Object> upComingContainer;
  eng::Handle<eng::Object> containerToBeDeleted;
  bool spawnedFirstContainer = false;
  eng::Handle<HoneyDecorating_GameManager> gameManager;
  float conveyorSpeed = 1;
  int prevPancakesCount = 1;
  bool handledOldContainer = false;
  float deleteRequestTime = 0;
  bool centerPancakes = false;
  bool requestedAnimations = false;
  bool playedMonsterAnimation = false;
  float aniamtionRequestTime = 0;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;

  void SpawnNewBatchOfPancakes(int pancakesCount);
  void PlayWrongCupEvents();
  void PlayAnimations(bool rejected);
  void AnimationsEnded();
  eng::Routine MonsterRoutine(bool rejected);

  static void reflect(eng::ClassBuilder<HoneyDecorating_PancakeManager>& b) {
    b.method("PlayWrongCupEvents", &HoneyDecorating_PancakeManager::PlayWrongCupEvents)
        .method("AnimationsEnded", &HoneyDecorating_PancakeManager::AnimationsEnded);
  }

 private:
  eng::Transform* Steering() const;
  void PlayOnce(const std::shared_ptr<eng::AudioClip>& c);
  void Place(eng::Transform* slot, bool right);
  eng::Handle<eng::Transform> batchRight_;
};

class HoneyDecorate_Pancake : public eng::Component {
  ENG_COMPONENT(HoneyDecorate_Pancake, eng::Component)
 public:
  int stageParticleCount = 10;
  std::vector<std::shared_ptr<eng::Sprite>> pancakeStagesSprite;
  eng::Handle<eng::SpriteRenderer> stagesSpriteRenderer;
  eng::Handle<eng::SpriteRenderer> fadeIntoSpriteRenderer;
  eng::Handle<eng::SpriteRenderer> letterSprite;
  std::vector<eng::Handle<eng::Object>> spritesToHide;
  std::shared_ptr<eng::AudioClip> fluidSplatSfx;
  int particlesLanded = 0;
  int stage = 0;
  int stagesLimit = 0;
  eng::Color currentColor = eng::Color::white();
  eng::Color fadeIntoColor = eng::Color::white();
  bool finalised = false;
  bool correctPancake = false;
  int playEvery = 1;
  int c = 0;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;
  void on_collision_enter(const eng::Collision& other) override;

  void SetLetterSprite(std::shared_ptr<eng::Sprite> s);
  void HidePancake();
  // What a landing particle does to the pancake: counted, the splat, the stage or the decision.
  void Landed();

 private:
  void AdvanceStage();
};
