// The reward screen's manager: the opening, the spoken introduction, the star trails and the fill
// of the active egg, the first-hatch tutorial, the idle rule and the shelf's costume items.
// - Opening with the flag HatchEgg set records the letter (CheckIslandCompletion), shows the chest
//   and fills egg `activeEggId` (the hatched total) with FetchLetterScore() / 100 after 1 s of stars.
// - Our choice (a fault mended): when the flag is set but no egg is left on the shelf, the letter is
//   still recorded and the flag cleared; the screen then opens as a browse screen (home shown).
// - Our choice (a fault mended): an empty `pathWaypoint` sends no stars (the fill still runs); a
//   first-hatch tutorial without a drop zone still ends with scrolling on, home shown, autoClose
//   and CheckForIdle(0).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "lessons/reward/MonsterAvatar.h"

namespace eng {
class AudioClip;
class AudioSource;
class Object;
class ScrollView;
class Sprite;
}  // namespace eng
class BezierSpline;
class FillingEgg;
class RewardEgg;
class RewardDraggable;
class ResetReward;

class RewardController : public eng::Component {
  ENG_COMPONENT(RewardController, eng::Component)
 public:
  std::vector<eng::Handle<RewardEgg>> eggs;
  eng::Handle<FillingEgg> fillingEgg;
  std::shared_ptr<eng::Sprite> halfEgg;
  eng::Handle<eng::Object> rewardEgg;
  std::vector<eng::Handle<BezierSpline>> pathWaypoint;
  eng::Handle<eng::ScrollView> scrollable;
  bool unlockInProgress = false;
  std::vector<eng::Handle<RewardDraggable>> draggables;
  std::string particlePath = "Prefabs/UI/RewardStars";
  std::string rewardEggPath = "Prefabs/RewardScreen/HatchEgg";
  int activeEggId = 1;
  int numberOfParticles = 3;
  std::vector<eng::Handle<ResetReward>> resetReward;
  std::shared_ptr<eng::AudioClip> starTrailSfx, tutorial, dragRewardTutorial;
  eng::Handle<MonsterAvatar> monsterAvatar;
  bool autoClose = false;
  eng::Handle<eng::AudioSource> audioSource;
  eng::RoutineHandle introTutorial, idleRoutine;
  bool fillingInProgress = false;
  bool tutorialActive = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;

  void StartFilling();
  void PlayIntroTutorial();
  void SkipIntroTutorial();
  void IntrruptIntroTutorial();
  float FetchLetterScore();
  RewardEgg* GetActiveEgg();
  int GetActiveEggId() const { return activeEggId; }
  void OnEggCompleted();
  void HideFillingEgg();
  void SetScroll(bool state);
  void ResetRewards(bool state);
  void DeactivateEgg(MonsterAvatar::CostumeType costumeType, int id);
  void ActivateEgg(MonsterAvatar::CostumeType costumeType, int id, eng::Vec2 source);
  eng::Routine PlayFirstHatchTutorial();
  void CheckForIdle(float flashButtonDelay);
  void OnScreenAction();

  static void reflect(eng::ClassBuilder<RewardController>& b);
  // The scene's controller, kept in `cache` once found (inactive objects included).
  static RewardController* Find(eng::Handle<RewardController>& cache);

 private:
  void FillDraggables();
  void InstantiateRewardEgg();
  eng::Object* InstantiateParticles();
  eng::Routine FillingProcess();
  eng::Routine MoveTo(float startDelay, eng::Handle<eng::Object> particle);
  eng::Routine PlayIntroTutorialProcess();
  eng::Routine CheckForIdleProcess(float flashButtonDelay);
  RewardDraggable* FindDraggable(MonsterAvatar::CostumeType costumeType, int id);
  bool OnRewardScreen();
};
