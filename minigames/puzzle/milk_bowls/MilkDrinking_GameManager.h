// The milk bowls game: a belt carries bowls of milk, each with a letter form, past a cat; a pressed
// bowl is pulled to the middle, the cat drinks it and accepts or rejects it; seven right bowls end
// the game.
// - gameEnded is set at the first frame (play off until the instruction ends, at once on a repeat
//   visit or a skip) and again at the win; while it is set bowls neither move nor spawn.
// - A press pulls the bowl at 6 x its distance per second until it is within 1/120 of x 0; the head
//   goes down 0.2 s, the milk drains 1 s, the head comes up 0.15 s; the answer counts 2 s after the
//   drinking sound; the belt then ramps back to -6 over 1 s.
// - The first bowl is right; afterwards every four bowls hold one right bowl (a shuffled bag).
// - The win sets gameEnded at once; 1 s later the music stops and the end screen shows, once.
// - Our choice: a bowl that has scrolled past x -30 is destroyed.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class Prefab;
class Sprite;
class SpriteRenderer;
}  // namespace eng

class MilkDrinking_GameManager : public eng::Component {
  ENG_COMPONENT(MilkDrinking_GameManager, eng::Component)
 public:
  static inline bool gameEnded = true;

  int bowlsToDrink = 7;
  int bowlsDrank = 0;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  std::shared_ptr<eng::AudioClip> catDrinkingMilkSFX;
  std::shared_ptr<eng::AudioClip> buzzSound;
  std::shared_ptr<eng::AudioClip> correctLetterSound;
  eng::Handle<eng::Transform> wrongParticleEffect;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override { skip_.leave(); }

  void OnDrinkBowl(bool correct, eng::Transform* bowl);
  void PlayWrongEffect(eng::Transform* bowl);
  void PlayCatDrinkingMilkSFX();
  void Instance_OnTutorialSkipped();
  eng::Routine ShowInstructions();
  eng::Routine EndRoutine();

  static void reflect(eng::ClassBuilder<MilkDrinking_GameManager>& b) {
    b.method("PlayCatDrinkingMilkSFX", &MilkDrinking_GameManager::PlayCatDrinkingMilkSFX)
        .method("Instance_OnTutorialSkipped", &MilkDrinking_GameManager::Instance_OnTutorialSkipped);
  }

 private:
  void PlayOnce(const std::shared_ptr<eng::AudioClip>& c);
  SkipSubscription skip_;
  bool ended_ = false;
  kits::EndOnce end_;
};

class MilkDrinking_BowlSpawner : public eng::Component {
  ENG_COMPONENT(MilkDrinking_BowlSpawner, eng::Component)
 public:
  static constexpr float DefaultConveyorSpeed = -6;
  static inline float conveyorSpeed = DefaultConveyorSpeed;

  std::shared_ptr<eng::Prefab> bowlPrefab;
  float spawnHeight = 0;
  eng::Handle<MilkDrinking_GameManager> gameManager;
  bool stopSpawning = false;
  bool spawnFirstCorrect = false;
  std::vector<int> bowlCorrectnessList;
  eng::Handle<eng::Transform> lastSpawnedBowl;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;

  void SpawnBowl();
  void DrinkBowl(eng::Transform* bowl);
  int GenerateRandomBowlCorrectness();
  eng::Routine DrinkingSequence(eng::Handle<eng::Transform> bowl);

  static void reflect(eng::ClassBuilder<MilkDrinking_BowlSpawner>& b) {
    b.method("SpawnBowl", &MilkDrinking_BowlSpawner::SpawnBowl);
  }
};

class MilkDrinking_Bowl : public eng::Component {
  ENG_COMPONENT(MilkDrinking_Bowl, eng::Component)
 public:
  eng::Handle<eng::SpriteRenderer> frontPartSpriteRenderer;
  eng::Handle<eng::SpriteRenderer> backPartSpriteRenderer;
  eng::Handle<eng::SpriteRenderer> letterSpriteRenderer;
  eng::Handle<eng::Transform> milkPartTransform;
  float milkPartEmptyHeight = -2;
  std::vector<std::shared_ptr<eng::Sprite>> bowlVariantsFront;
  std::vector<std::shared_ptr<eng::Sprite>> bowlVariantsBack;
  std::shared_ptr<eng::Sprite> correctLetter;
  std::vector<std::shared_ptr<eng::Sprite>> wrongLetters;
  bool correct = false;
  bool drank = false;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  bool wants_pointer() const override { return true; }
  void on_pointer_press() override;

  void Setup(bool _correct, int wrongIndex);
  void SetFillAmount(float amount);
  void Drink();
  eng::Routine Drain();
};

class MilkDrinking_CatController : public eng::Component {
  ENG_COMPONENT(MilkDrinking_CatController, eng::Component)
 public:
  using SubClip = Shared_AnimationPlayer::SubClip;
  eng::Handle<Shared_AnimationPlayer> catHeadAnimation;
  eng::Handle<eng::Transform> catHeadTransform;
  eng::Vec2 idlePosition{};
  eng::Vec2 drinkingPosition{};
  SubClip idleClip, headDownClip, drinkClip, headUpClip, acceptClip, rejectClip;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void PlayDrinkingSequence(bool correct);
  eng::Routine HeadRoutine(bool correct);
};
