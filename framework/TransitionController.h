// The scene flow: the current screen as a SceneName value, the next, previous or home screen, the
// load behind the cloud transition after a fixed delay, the resume screen of a letter, and the HUD
// navigation buttons decided from the screen that is loading or loaded.
#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "framework/Enums.h"
#include "framework/bases/ObjectBase.h"

#include "framework/ui/UILoadingScreen.h"

class TransitionController : public Vennrit::ObjectBase {
  ENG_COMPONENT(TransitionController, Vennrit::ObjectBase)
 public:
  // Drives the loading screen's state machine with its enter and exit triggers.
  class TransitionAnimator {
   public:
    TransitionAnimator();
    int onEnterHash;
    int onExitHash;
    eng::Handle<eng::Object> animator;  // the object of the UILoadingScreen, whose state machine plays
    void SetTrigger(int hashId, float delay);
    void SetAnimator(eng::Object* a) { animator = eng::Handle<eng::Object>(a); }
    eng::Object* GetAnimator(eng::Object*) { return animator.get(); }
  };

  // Scene data.
  eng::Handle<eng::Object> homeBtn, nextBtn, backBtn, infoBtn, helpingMonster, nextIsland, prevIsland;
  eng::Handle<eng::AudioSource> audioSource;
  float sceneLoadDelay = 1.5f;
  // Set by the code.
  TransitionAnimator transitionAnimator;
  eng::Handle<UILoadingMonster> loadingMonster;
  int currentSceneIndex = 0;
  int numberOfScenes = 0;
  bool isLoading = false;
  bool isBackClicked = false;
  std::string sceneToCheck;
  bool checkSceneBeforeNavigating = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_destroy() override;

  void LoadNextScene(bool transitionAnimation, bool firstscene);
  void LoadPreviousScene(bool transitionAnimation);
  void LoadHomeScene();
  void LoadSceneByName(SceneName sceneName, bool transitionAnimation);
  void CheckSceneBeforeNavigation(const std::string& s);
  void PlayTransitionAnimation(bool isSceneEnter);
  void PlayTransitionAudio();
  void SetCloudState(bool open) { PlayTransitionAnimation(open); }
  void SetNextButton(bool state);
  void SetBackButton(bool state);
  void SetHomeButton(bool state);
  void SetInfoButton(bool state);
  void SetIslandNavigationButton(bool state);
  void SetNextIslandButton(bool state);
  void SetPrevIslandButton(bool state);
  void ShowHomeButtonInFloatingMenu(bool state);
  void ShowHelpingMonster();
  void HideHelpingMonster();
  void FlashHomeButton();
  void ClearHomeButtonAnimation();
  GameScenes GetTargetGameScene(const std::string& sceneName);
  bool IsSceneLoading() const { return isLoading; }
  SceneName GetActiveScene() const { return static_cast<SceneName>(currentSceneIndex); }
  bool IsBackButtonAction() const { return isBackClicked; }

  static void reflect(eng::ClassBuilder<TransitionController>& b);

 private:
  void OnSceneLoaded(const std::string& name, int buildIndex);
  void StartLoad(int target);
  eng::Routine LoadSceneRoutine(int target);
  eng::Routine HomePulse();
  static void SetActive(eng::Handle<eng::Object>& o, bool state);
  eng::RoutineHandle pulse_;
  eng::RoutineHandle load_;
  eng::EventToken loadedToken_ = 0;
};
