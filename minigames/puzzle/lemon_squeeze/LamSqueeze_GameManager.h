// The lemon squeeze game: a belt carries batches of cups (1 to 5, one of each batch showing the
// letter) under a lemon the child moves sideways; held, the lemon drips juice particles that fall
// into the cups. A cup is full when maxFillCount particles (85) lie in it at once; the belt then
// brings it to the monster, who slurps it empty and accepts the right one or rejects a wrong one.
// 3.5 s after the fifth right cup the music stops, the game ends and the end screen shows.
// - Drop attempts come more than 0.1 s apart while the lemon is held; each drop is made 0.1 s of
//   real time after its attempt. Squeezing is refused while a drop is pending, while the monster
//   slurps, and once the game has ended.
// - The end routine starts once, however many cups fill in its 3.5 s or after.
// - The belt runs from the start on, also after the end (then no batch is added): 18 units/s left
//   at factor 1, steered by the selected cup's x: clamp(x/60, 0.05, 1) while it comes, centred on
//   x -7.5 while the monster slurps, back to full speed after a right cup or a wrong one. Past
//   x -18 the batch is replaced (the outgoing cups no longer count particles out, the first batch's
//   included) and destroyed 2.5 s later.
// - Our choice: a cup whose particles are no longer counted out (outgoing, or 2 s after it filled)
//   never decides a batch, so a cup of a container about to be destroyed cannot steer the belt or
//   the monster. A selected cup destroyed with its batch reads as the newest batch's right cup;
//   with none (after the end) the belt stands still.
// - Our choice: the lemon drips until the end routine sets gameEnded (3.5 s after the fifth right
//   cup), and stops dripping then.
#pragma once

#include <cstdint>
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
class Sprite;
class VectorAnimationPlayer;
}  // namespace eng
class LamSqueeze_CupsManager;
class LamSqueeze_DeleteInsideCollider;

class LamSqueeze_GameManager : public eng::Component {
  ENG_COMPONENT(LamSqueeze_GameManager, eng::Component)
 public:
  static inline int cupsCount = 1;
  static inline bool gameStarted = false;
  static inline bool gameEnded = false;
  static const uint32_t CollectJuice;

  eng::Handle<eng::Transform> lemon;
  std::shared_ptr<eng::Prefab> lemonDropPrefab;
  eng::Handle<eng::Transform> liquidPool;
  eng::Vec2 lemonDropOffset{};
  float initialDropForce = 10;
  eng::Handle<eng::Animator> lemonAnimator;
  eng::Handle<LamSqueeze_CupsManager> cupsManager;
  eng::Handle<eng::Transform> particleToHive;
  eng::Vec2 particleStartPos{};
  std::shared_ptr<eng::AudioClip> correctLetterSFX;
  std::shared_ptr<eng::AudioClip> wrongSFX;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  eng::Handle<eng::Animator> hiveAnimatorReference;
  bool isMovingLemon = false;
  bool squeezeLemonJuice = false;
  float timeStartedSqueezing = 0;
  bool finishedSqueezing = false;
  float timeAnimationStarted = 0;
  bool playingParticleToHiveAnimation = false;
  eng::Handle<eng::Transform> particleRectTransform;
  bool endStarted = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;
  void update() override;

  void StartMovingLemon();
  void StopMovinglemon();
  void SqueezeLemon();
  void RoundSucceeded(bool correct);
  void PlayPickupSound(bool correct);
  void PlayParticleEffect();
  void Instance_OnTutorialSkipped();
  eng::Routine ShowInstructions();
  eng::Routine DropRoutine(eng::Vec2 at, float delay);
  eng::Routine EndRoutine();

  static void reflect(eng::ClassBuilder<LamSqueeze_GameManager>& b);

 private:
  eng::AudioSource* Audio() const;
  void FlyParticle();
  SkipSubscription skip_;
  kits::EndOnce end_;
};

class LamSqueeze_CupsManager : public eng::Component {
  ENG_COMPONENT(LamSqueeze_CupsManager, eng::Component)
 public:
  static inline bool stopSqueezingLemon = false;
  static inline bool emptyCorrectCup = false;
  static inline eng::Handle<eng::Transform> CurrentSelectedCup;

  std::shared_ptr<eng::Prefab> cupPrefab;
  std::vector<std::shared_ptr<eng::Sprite>> correctLetterSprites;
  std::vector<std::shared_ptr<eng::Sprite>> wrongLetterSprites;
  std::vector<eng::Handle<eng::Transform>> conveyorRollersReference;
  std::shared_ptr<eng::Prefab> cupsContainerPrefab;
  eng::Handle<eng::VectorAnimationPlayer> monsterSlurpAnimation;
  eng::Handle<eng::VectorAnimationPlayer> monsterRejectAnimation;
  eng::Handle<eng::AudioSource> slurpAudioSource;
  eng::Handle<eng::Object> upComingContainer;
  eng::Handle<eng::Object> containerToBeDeleted;
  bool spawnedFirstContainer = false;
  eng::Handle<LamSqueeze_GameManager> gameManager;
  float conveyorSpeed = 1;
  int prevCupsCount = 1;
  bool handledOldContainer = false;
  float deleteRequestTime = 0;
  bool centerCups = false;
  bool requestedAnimations = false;
  bool playedMonsterAnimation = false;
  float aniamtionRequestTime = 0;
  bool playedSlurpSfx = false;
  bool wrongCupFilled = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void update() override;

  void SpawnNewBatchOfCups(int cupsCount);
  void PlayWrongCupEvents();
  void PlayAnimations(bool rejected);
  void AnimationsEnded();
  eng::Routine MonsterRoutine(bool rejected);

  static void reflect(eng::ClassBuilder<LamSqueeze_CupsManager>& b) {
    b.method("PlayWrongCupEvents", &LamSqueeze_CupsManager::PlayWrongCupEvents)
        .method("AnimationsEnded", &LamSqueeze_CupsManager::AnimationsEnded);
  }

 private:
  eng::Transform* Steering() const;
  void Place(eng::Transform* slot, bool right);
  eng::Handle<eng::Transform> batchRight_;
};

class LamSqueeze_Cup : public eng::Component {
  ENG_COMPONENT(LamSqueeze_Cup, eng::Component)
 public:
  int maxFillCount = 85;
  int count = 0;
  bool correctCup = false;
  eng::Handle<LamSqueeze_DeleteInsideCollider> particleDeleter;
  std::shared_ptr<eng::AudioClip> fluidDropSound;
  bool calledFinalize = false;
  float timePlayedLastSFX = 0;
  bool finalized = false;

  int cupFillAmount() const { return count; }

  void describe(eng::FieldBinder& b) override;
  void update() override;
  void on_trigger_enter(const eng::ContactInfo& other) override;
  void on_trigger_exit(const eng::ContactInfo& other) override;

  void finalizeCupFillParticle();
  // A juice particle in the cup's inside: counted, the drop sound, and the decision once full.
  void ParticleEntered(eng::Object& particle);

  static void reflect(eng::ClassBuilder<LamSqueeze_Cup>& b) {
    b.method("finalizeCupFillParticle", &LamSqueeze_Cup::finalizeCupFillParticle);
  }
};

// The cup's inside while the monster slurps it: whatever enters is gone.
class LamSqueeze_DeleteInsideCollider : public eng::Component {
  ENG_COMPONENT(LamSqueeze_DeleteInsideCollider, eng::Component)
 public:
  void on_trigger_enter(const eng::ContactInfo& other) override;
};

// Where spilled juice lands: it splashes and disappears 1.2 s later.
class LamSqueeze_GarbageHandler : public eng::Component {
  ENG_COMPONENT(LamSqueeze_GarbageHandler, eng::Component)
 public:
  void on_trigger_enter(const eng::ContactInfo& other) override;
};
