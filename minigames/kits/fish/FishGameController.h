// The fish family: letters swim across the screen from both sides; the child taps one, the eater
// swims to it and eats it. A right letter grows the eater and goes to the chest, a wrong one shrinks
// it; WinCounter right letters win. A tap on open water moves the eater there. On the first visit
// the instruction plays and the eater then eats the first letter by itself as a demonstration.
// The classes are bases with virtual steps (slot order as declared) that other games derive from.
//
// FishGameController:
// - Created: gameCamera = the main camera, FixScreenRatio (size 4 on the widest screens, 4.5 on wide
//   ones, else unchanged), its own audio source.
// - First frame: the instruction check; "SpawnLetters" after 0.2 s and then every r s, r drawn once
//   in [instantiationSpeed, instantiationSpeed + u], u in [1, 2]; each spawn point 2.5 beyond its
//   screen edge (keeping y); EnableChest(gameCamera, 100, 155); the skip handler subscribed.
// - Spawning: the first four letters are letters[0] (the first of them the demonstration letter on a
//   first visit); then a random entry, a wrong one forced after each forced right one, and a right
//   one forced once the run of wrong ones reaches a threshold drawn each tick from 2, 3 or 4.
// - A right bite counts, sends a chest trail (2 s) and checks the win; a wrong one reports
//   OnIncorrect(1) and plays feedbackSfx[1]. At the win: music and bubbles muted, the eater to
//   (0, 0), spawning stopped, "ShowEndScreen" 2 s later.
// Faults mended: the end of the instruction or its skip, whichever comes first, sends the eater to
// the demonstration letter, once, so a skip followed by the instruction's own end cannot count a
// second bite.
// Bad scene data, logged once with the controller's path: no letters or no spawn points spawn
// nothing; a single letter is always the right one.
// Our choice: an instruction that ends before the demonstration letter exists opens the game at once;
// without a hub the game opens at once (no instruction).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/bases/IAspectRatio.h"
#include "framework/screens/SkipSubscription.h"
#include "minigames/kits/hooks/EndOnce.h"

class FishController;
class FishItem;
class FishSpawnDirection;

class FishGameController : public eng::Component, public IAspectRatio {
  ENG_COMPONENT(FishGameController, eng::Component)
 public:
  // The scene's controller, found by type on first use and cached (found again once it is gone).
  static FishGameController* Instance();

  std::vector<eng::Handle<eng::Object>> letters;
  std::vector<eng::Handle<FishSpawnDirection>> spawnPosition;
  eng::Handle<eng::Object> bubbleBlast;
  std::vector<std::shared_ptr<eng::AudioClip>> feedbackSfx;
  std::shared_ptr<eng::AudioClip> tutorial;
  eng::Handle<eng::AudioSource> audioSource;
  eng::Handle<eng::AudioSource> loopingBubbleSfx;
  eng::Handle<FishController> fishController;
  eng::Handle<eng::Camera> gameCamera;
  int WinCounter = 12;
  float instantiationSpeed = 2.0f;
  int firstCounter = 0;
  int inCorrectletters = 0;
  int correctCounter = 0;
  bool gameCompleted = false;
  bool tutorialCompleted = false;
  bool tutorialFishCollected = false;
  eng::Handle<FishItem> tutorialFish;
  eng::Handle<eng::Transform> spawnPos;
  std::shared_ptr<eng::AudioClip> endingSfx;
  eng::Color collectColor = eng::Color::white();

  void describe(eng::FieldBinder& b) override;

  // ---- virtual steps, in slot order ----
  void FixScreenRatio() override;
  virtual void OnItemClicked(FishItem* item);
  void on_first_frame() override;
  void on_create() override;
  virtual void SpawnLetters();
  virtual void CheckGameCompletion();
  virtual void ShowEndScreen();

  void on_disable() override;
  void OnCollect(eng::Vec2 startPos, bool correct);
  void InstantiateBubbleBlastEffect(eng::Vec2 instanitatePoint, FishItem* target);
  void PlayIncorrectFeedback();
  void PlayCorrectFeedback();
  void CheckGameTutorial();
  void PlayGameTutorial();
  void OnPostTutorial();
  void Instance_OnTutorialSkipped();
  void OnTutorialCompleted();
  FishController* GetFishController() const;
  static void reflect(eng::ClassBuilder<FishGameController>& b);

 protected:
  // Creates a copy of letters[a] under a random spawn point and enables it.
  FishItem* CreateLetter(int a);
  void OpenGame();

 private:
  static inline eng::Handle<FishGameController> instance_;
  eng::Routine GameTutorial();
  bool reportedBadData_ = false;
  SkipSubscription skip_;
  kits::EndOnce end_;
};
