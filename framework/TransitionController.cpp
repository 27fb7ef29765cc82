/*
 * Moves the player between screens and keeps the HUD buttons in step. A load call claims
 * isLoading, closes the clouds if asked, changes currentSceneIndex and passes it to StartLoad,
 * whose routine waits before asking the world for the scene. Once that has loaded, OnSceneLoaded
 * releases isLoading, opens the clouds, sets the buttons and saves the resume screen.
 * currentSceneIndex counts in SceneName values, whereas OnSceneLoaded also receives a build index;
 * the two are separate scales and are tested separately.
 */
#include "framework/TransitionController.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/EngineGlue.h"
#include "framework/PermanentPrefsController.h"
#include "framework/screens/FrameworkHost.h"
#include "framework/ui/UILoadingScreen.h"
#include "framework/ui/UIMonsterController.h"

using PT = PermanentPrefsController::ProgressTracker;

// The ids are held as int and cast back to uint32_t in SetTrigger, which restores the same bits
// even when the int is negative.
TransitionController::TransitionAnimator::TransitionAnimator()
    : onEnterHash(static_cast<int>(eng::name_to_id("OnEnter"))), onExitHash(static_cast<int>(eng::name_to_id("OnExit"))) {}

void TransitionController::TransitionAnimator::SetTrigger(int hashId, float) {
  glue::SetTrigger(animator.get(), static_cast<uint32_t>(hashId));
}

void TransitionController::describe(eng::FieldBinder& b) {
  b.field("homeBtn", homeBtn);
  b.field("nextBtn", nextBtn);
  b.field("backBtn", backBtn);
  b.field("infoBtn", infoBtn);
  b.field("helpingMonster", helpingMonster);
  b.field("audioSource", audioSource);
  b.field("nextIsland", nextIsland);
  b.field("prevIsland", prevIsland);
  b.field("sceneLoadDelay", sceneLoadDelay);
}

void TransitionController::reflect(eng::ClassBuilder<TransitionController>& b) {
  b.method("SetNextButton", &TransitionController::SetNextButton)
      .method("SetBackButton", &TransitionController::SetBackButton)
      .method("SetHomeButton", &TransitionController::SetHomeButton)
      .method("SetInfoButton", &TransitionController::SetInfoButton)
      .method("FlashHomeButton", &TransitionController::FlashHomeButton)
      .method("ClearHomeButtonAnimation", &TransitionController::ClearHomeButtonAnimation)
      .method("LoadHomeScene", &TransitionController::LoadHomeScene);
}

void TransitionController::on_create() {
  loadedToken_ = eng::world().scene_loaded.add(this, [this](const std::string& n, int i) { OnSceneLoaded(n, i); });
  if (auto* ls = object()->get_component_in_children<UILoadingScreen>(true))
    transitionAnimator.animator = eng::Handle<eng::Object>(ls->object());
  loadingMonster = eng::Handle<UILoadingMonster>(object()->get_component_in_children<UILoadingMonster>(true));
  // Used as the upper bound for currentSceneIndex, which relies on the SceneName values running
  // from 0 without gaps.
  numberOfScenes = eng::Enum<SceneName>::count();
}

void TransitionController::on_destroy() { eng::world().scene_loaded.remove(loadedToken_); }

// An empty handle is skipped, so a button left unassigned in the scene data does no harm.
void TransitionController::SetActive(eng::Handle<eng::Object>& o, bool state) {
  if (eng::Object* x = o.get()) x->set_active(state);
}

static UIMonsterController* monster() { return FrameworkHost().GetMonsterController(); }

static ActiveLetter active_letter() { return FrameworkHost().GetActiveLetter(); }

// GameScenes must list Game1 and Game2 of each island in pairs, in island order. Island 3 gives 2
// * 3 = 6 for Game1 and 7 for Game2; an unknown name or an island outside 0 to 4 gives
// Island1_Game1.
GameScenes TransitionController::GetTargetGameScene(const std::string& sceneName) {
  const int island = PT::GetIslandProgress();
  auto s = eng::Enum<SceneName>::from_name(sceneName);
  if (!s || island < 0 || island > 4) return GameScenes::Island1_Game1;
  if (*s == SceneName::Game1) return static_cast<GameScenes>(2 * island);
  if (*s == SceneName::Game2) return static_cast<GameScenes>(2 * island + 1);
  return GameScenes::Island1_Game1;
}

// Arms a check for the next LoadNextScene call only; the other load methods do not look at it.
void TransitionController::CheckSceneBeforeNavigation(const std::string& s) {
  eng::log_error("Checking...", path());
  sceneToCheck = s;
  checkSceneBeforeNavigating = true;
}

void TransitionController::LoadNextScene(bool transitionAnimation, bool firstscene) {
  if (checkSceneBeforeNavigating) {
    // Cleared before the comparison, so the check is spent whether it passes or not, and a later
    // call can navigate again.
    checkSceneBeforeNavigating = false;
    if (eng::world().active_scene_name() != sceneToCheck) {
      eng::log_error("Prevented Navigation", path());
      if (UIMonsterController* m = monster()) m->ForceHidingMonster();
      return;
    }
  }
  if (isLoading) return;
  isLoading = true;
  isBackClicked = false;
  if (transitionAnimation) PlayTransitionAnimation(false);
  currentSceneIndex += 1;
  if (firstscene) {
    // A saved screen replaces the step just taken: from index 1 with 5 saved, screen 5 is loaded
    // and not 2. A negative result keeps the step.
    const int resume = PT::GetCurrentScreenId(PT::GetIslandProgress(), static_cast<int>(active_letter()));
    if (resume >= 0) currentSceneIndex = resume;
  }
  // Set before the load because OnSceneLoaded reads it to decide between hiding the home button
  // and disabling the chest.
  if (currentSceneIndex == static_cast<int>(SceneName::RewardScreen))
    FrameworkHost().SetHatchEgg(true);
  if (currentSceneIndex > numberOfScenes - 1) {
    eng::log_error("Target scene Index out of range!", path());
    // LoadHomeScene returns at once while isLoading is set, so the claim is given up first.
    isLoading = false;
    LoadHomeScene();
    return;
  }
  StartLoad(currentSceneIndex);
}

void TransitionController::LoadPreviousScene(bool transitionAnimation) {
  if (isLoading) return;
  isLoading = true;
  if (transitionAnimation) PlayTransitionAnimation(false);
  isBackClicked = true;
  currentSceneIndex -= 1;
  if (currentSceneIndex >= 0) {
    StartLoad(currentSceneIndex);
    return;
  }
  eng::log_error("Target scene Index out of range!", path());
  isLoading = false;
  LoadHomeScene();
}

void TransitionController::LoadHomeScene() {
  if (isLoading) return;
  isLoading = true;
  isBackClicked = false;
  PlayTransitionAnimation(false);
  currentSceneIndex = static_cast<int>(SceneName::MainMenu);
  StartLoad(currentSceneIndex);
}

void TransitionController::LoadSceneByName(SceneName sceneName, bool transitionAnimation) {
  if (isLoading) return;
  const int previous = currentSceneIndex;
  isLoading = true;
  if (transitionAnimation) PlayTransitionAnimation(false);
  currentSceneIndex = static_cast<int>(sceneName);
  if (currentSceneIndex > numberOfScenes - 1 || currentSceneIndex < 0) {
    eng::log_error("Target scene Index out of range!", path());
    // A refused load must not leave navigation dead: back to where we were, clouds open again.
    currentSceneIndex = previous;
    isLoading = false;
    if (transitionAnimation) PlayTransitionAnimation(true);
    return;
  }
  StartLoad(currentSceneIndex);
}

void TransitionController::StartLoad(int target) {
  // A load still waiting out its delay is dropped, so only the latest target is loaded.
  stop_routine(load_);
  load_ = start_routine(LoadSceneRoutine(target));
}

eng::Routine TransitionController::LoadSceneRoutine(int target) {
  co_await eng::Seconds{sceneLoadDelay};
  if (UIMonsterController* m = monster()) m->endScreenActive = false;
  const SceneName t = static_cast<SceneName>(target);
  // Returns before ShowHelpingMonster, so going to the main menu does not switch the helping
  // monster on.
  if (t == SceneName::MainMenu) {
    eng::world().load_scene("MainMenu", eng::LoadMode::AtOnce);
    co_return;
  }
  ShowHelpingMonster();
  if (t == SceneName::ComicBook) {
    eng::world().load_scene("ComicBook", eng::LoadMode::AtOnce);
  } else if (t == SceneName::Game1 || t == SceneName::Game2) {
    // Game1 and Game2 have a scene for each island, so the GameScenes enumerator name is loaded in
    // place of the SceneName one. Those names must match the scene names.
    const std::string name = eng::Enum<GameScenes>::name(GetTargetGameScene(eng::Enum<SceneName>::name(t)));
    eng::world().load_scene(name, eng::LoadMode::Background);
  } else {
    eng::world().load_scene(eng::Enum<SceneName>::name(t), eng::LoadMode::Background);
  }
}

void TransitionController::OnSceneLoaded(const std::string&, int b) {
  // Copied first because LoadNextScene below moves currentSceneIndex on when build index 0 has
  // loaded; the later tests must still see the screen this event is about.
  const int s = currentSceneIndex;
  isLoading = false;
  if (b == 0) SetActive(infoBtn, false);
  if (b == 0 || b == 1) {
    SetActive(homeBtn, false);
    SetNextButton(false);
    SetBackButton(false);
  }
  if (b >= 1) PlayTransitionAnimation(true);
  if (b >= 2) {
    SetHomeButton(true);
    SetActive(infoBtn, false);
    SetBackButton(false);
    SetIslandNavigationButton(false);
  }
  // The first scene leads straight on to the next one. This works only because isLoading was
  // released above.
  if (b == 0) LoadNextScene(false, false);
  if (s == static_cast<int>(SceneName::RewardScreen)) {
    SetNextButton(false);
    if (FrameworkHost().GetHatchEgg()) {
      SetHomeButton(false);
    } else {
      SetHomeButton(true);
      FrameworkHost().DisableChest();
    }
  }
  // Decides the back button for good, after the earlier calls have hidden it. SetBackButton
  // ignores the call while currentSceneIndex is 0 or 2.
  SetBackButton(b >= 3 && s != static_cast<int>(SceneName::RewardScreen));
  if (b >= 2) {
    if (UIMonsterController* m = monster()) m->ForceHidingMonster();
    if (FrameworkHost().IsGameCompleted(active_letter())) SetNextButton(true);
  }
  // Saves the screen that LoadNextScene later resumes. The reward screen is left out, so a letter
  // is not resumed at its reward.
  if (b >= 3 && s != static_cast<int>(SceneName::RewardScreen))
    PT::SetCurrentScreenId(PT::GetIslandProgress(), s, static_cast<int>(active_letter()));
}

// Arriving fires the enter trigger and leaving the exit trigger. OnSceneChanged takes the opposite
// flag, true when leaving.
void TransitionController::PlayTransitionAnimation(bool isSceneEnter) {
  transitionAnimator.SetTrigger(isSceneEnter ? transitionAnimator.onEnterHash : transitionAnimator.onExitHash, 0);
  if (UILoadingMonster* lm = loadingMonster.get()) lm->OnSceneChanged(!isSceneEnter);
  PlayTransitionAudio();
}

void TransitionController::PlayTransitionAudio() { glue::StopAndPlay(audioSource.get()); }

void TransitionController::SetNextButton(bool state) {
  if (currentSceneIndex == 0) return;
  // On screen 1 the button can be hidden but not shown; on screen 0 it is left untouched.
  if (currentSceneIndex == 1 && state) return;
  SetActive(nextBtn, state);
}

void TransitionController::SetBackButton(bool state) {
  if (currentSceneIndex == 0 || currentSceneIndex == 2) return;
  if (currentSceneIndex == 1 && state) return;
  SetActive(backBtn, state);
}

void TransitionController::SetHomeButton(bool state) {
  // Below screen 2 this does nothing, even for hiding. OnSceneLoaded and
  // ShowHomeButtonInFloatingMenu therefore call SetActive directly there.
  if (currentSceneIndex >= 2) SetActive(homeBtn, state);
}

void TransitionController::SetInfoButton(bool state) {
  if (currentSceneIndex != 0) SetActive(infoBtn, state);
}

void TransitionController::SetIslandNavigationButton(bool state) {
  SetActive(nextIsland, state);
  SetActive(prevIsland, state);
}

void TransitionController::SetNextIslandButton(bool state) { SetActive(nextIsland, state); }
void TransitionController::SetPrevIslandButton(bool state) { SetActive(prevIsland, state); }
void TransitionController::ShowHomeButtonInFloatingMenu(bool state) { SetActive(homeBtn, state); }
void TransitionController::ShowHelpingMonster() { SetActive(helpingMonster, true); }

void TransitionController::HideHelpingMonster() {
  if (UIMonsterController* m = monster()) m->endScreenActive = false;
  SetActive(helpingMonster, false);
}

void TransitionController::FlashHomeButton() {
  // Stops a running pulse first, so two routines never scale the button at once.
  stop_routine(pulse_);
  pulse_ = start_routine(HomePulse());
}

eng::Routine TransitionController::HomePulse() {
  // Even steps grow the button and odd ones shrink it. Step 8, the last, leaves it at 1.1, hence
  // the closing tween to 1.0. The nine waits take 7.2 seconds, and the handle is read anew after
  // each as the button may be gone.
  for (int i = 0; i < 9; ++i) {
    eng::Object* h = homeBtn.get();
    if (!h) co_return;
    eng::tweens().scale(h->transform(), (i % 2 == 0) ? 1.1f : 1.0f, 0.4f);
    co_await eng::Seconds{0.8};
  }
  if (eng::Object* h = homeBtn.get()) eng::tweens().scale(h->transform(), 1.0f, 0.4f);
}

void TransitionController::ClearHomeButtonAnimation() {
  // The routine has to stop before the tween is killed, or its next step would start a new one.
  stop_routine(pulse_);
  if (eng::Object* h = homeBtn.get()) eng::tweens().kill_target(h);
}
