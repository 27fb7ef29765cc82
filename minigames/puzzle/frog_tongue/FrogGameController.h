// The frog tongue game: letters float across the pond from beyond the left edge; wherever the child
// presses, the frog shoots its tongue there and pulls it back, and a letter the child tapped is
// caught as the tongue turns back. Ten right catches end the screen; wrong catches cost nothing.
// - Created: the main camera fitted (size 4 on the widest screens, 4.5 on wide ones), the object's
//   audio source taken.
// - First frame: the one puff made (inactive, at the origin); spawn points moved 2.5 beyond the
//   screen edge their IsRight names (y kept, z 0); EnableChest(main, 100, 155); the skip handler
//   subscribed until the manager is destroyed; the instruction check; "FeedLevel" after 0.2 s and
//   then every I s, I drawn once in [instantiationSpeed, instantiationSpeed + r], r in [1, 2].
// - Instruction: the clip 0.5 s late on the manager's source and PlayMonsterInstruction(0.5, clip,
//   0.5, OnTutorialCompleted). The skip acts on the Game1 screen of dadd only.
// - Spawns: three regular letters (template 0, or the letter of the reuse list when it is inactive),
//   then one of templates 1.. under a random spawn point, over and over. The interval is drawn once;
//   instantiationSpeed still drops by 0.05 after each other-letter spawn while above 1.6.
// - OnCollect: the tenth right catch sets gameCompleted, clears gameStarted, draws the tongue in,
//   asks for ShowEndScreen(true, false, false, true) at once and fades the camera's audio over 0.4 s.
// Faults mended:
// - gameCompleted starts false (the frog acts only while it is false).
// - Without an audio source on the manager a first visit ends the instruction at once.
// - Short scene lists: no template or no spawn point skips the spawn; a single template serves the
//   other-letter spawns too; each is logged once with the manager's path.
// - The reuse list holds live letters only, each once: a caught letter leaves it, and a letter that
//   leaves the screen while the list already holds a letter is destroyed (only the first is ever
//   reused), so the scene does not gain an object with every spawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "framework/bases/IAspectRatio.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class Prefab;
}
class FishSpawnDirection;
class FrogController;
class FrogItem;

class FrogGameController : public eng::Component, public IAspectRatio {
  ENG_COMPONENT(FrogGameController, eng::Component)
 public:
  // The scene's manager, found by type the first time and cached (found again once it is gone).
  static FrogGameController* Instance();

  std::shared_ptr<eng::AudioClip> tutorial;
  std::vector<std::shared_ptr<eng::AudioClip>> frogCroacks;
  std::shared_ptr<eng::Prefab> wrongEffect;
  std::vector<eng::Handle<FishSpawnDirection>> spawnPosition;
  std::vector<std::shared_ptr<eng::Prefab>> frogItemPrefab;
  float instantiationSpeed = 2.0f;
  int itemCounter = 0;
  std::vector<eng::Handle<FrogItem>> checkedFrogItems;
  eng::Handle<eng::Object> wrongEffectObj;
  int correctCounter = 0;
  eng::Handle<eng::Camera> gameCamera;
  eng::Handle<eng::AudioSource> audioSource;
  bool gameStarted = false;
  bool gameCompleted = false;
  eng::Handle<FrogItem> tutorialItem;
  bool playTutorial = false;  // set by the demonstration routine; nothing reads it

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void on_destroy() override;

  void FixScreenRatio() override;
  void FeedLevel();
  void OnCollect(bool iscorrect);
  void OnItemDisappear(FrogItem* item);
  // A caught letter is never reused.
  void ForgetItem(FrogItem* item);
  FrogController* GetFrogController();
  void CheckGameTutorial();
  void PlayGameTutorial();
  void OnTutorialCompleted();
  void Instance_OnTutorialSkipped();
  // Demonstration routines nothing in the game starts.
  eng::Routine PlayAutoAction();
  eng::Routine ActivateAutoTongueAnimation();

  static void reflect(eng::ClassBuilder<FrogGameController>& b) {
    b.method("FeedLevel", &FrogGameController::FeedLevel)
        .method("FixScreenRatio", &FrogGameController::FixScreenRatio)
        .method("CheckGameTutorial", &FrogGameController::CheckGameTutorial)
        .method("PlayGameTutorial", &FrogGameController::PlayGameTutorial)
        .method("OnTutorialCompleted", &FrogGameController::OnTutorialCompleted)
        .method("Instance_OnTutorialSkipped", &FrogGameController::Instance_OnTutorialSkipped);
  }

 private:
  // A copy of template k under a random spawn point, enabled; null (logged once) when it cannot be.
  FrogItem* Spawn(size_t k);
  void ReportOnce(const std::string& what);
  eng::Routine GameTutorial();
  static inline eng::Handle<FrogGameController> _instance;
  eng::Handle<FrogController> frog_;
  SkipSubscription skip_;
  std::vector<std::string> reported_;
  kits::EndOnce end_;
};
