// The persistent hub: the one entry point screens and minigames use for anything that crosses
// screens (instructions and their skipping, the chest, the end of a screen and the move to the next,
// the HUD buttons, the parents' pop-ups, menu tutorial flags, letter and island completion, and the
// analytics session of the current screen). It lives on the persistent root of "SplashScreen".
#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "framework/Enums.h"
#include "framework/bases/ObjectBase.h"
#include "framework/screens/FrameworkHost.h"

namespace eng {
class Camera;
class AudioSource;
class AudioListener;
}  // namespace eng

class AudioController;
class TransitionController;
class RuntimePrefsController;
class ScreenScoreController;
class ChestIconController;
class UIMonsterController;
class ForceUpdatePopUp;
class RuntimePopUpsHolder;
class RegistrationPanel;
class ParentsOnlyQuestion;
class AnalyticsController;
class DatabaseController;
class InfoPanel;
class SponsorsPanel;
class FadedBG;

// Screens reach the hub through MinigameHost() or LessonHost() (framework/screens), the framework's
// own pieces through FrameworkHost(); it implements all three and registers itself when it is
// created. This header is for the hub itself, the registration list and the app.
class GlobalManager : public Vennrit::ObjectBase, public IFrameworkHost {
  ENG_COMPONENT(GlobalManager, Vennrit::ObjectBase)
 public:
  using TutorialSkipped = std::function<void()>;

  // The registered hub (FrameworkHost.h) as its own class, or null: for the tests and benches,
  // which reach what only this class has.
  static GlobalManager* Instance();
  // The session state, or null when there is no hub (tests of single screens).
  static RuntimePrefsController* Prefs();

  // ---- fields ----
  bool forceUpdate = false;
  bool popUpActiveInScreen = false;
  bool cachedNotifications = false;
  bool tutorialPlaying = false;
  // OnTutorialSkipped: the event of IMinigameHost.
  eng::Handle<AudioController> audioController;
  eng::Handle<TransitionController> transitionController;
  eng::Handle<RuntimePrefsController> prefsController;
  eng::Handle<RuntimePopUpsHolder> runtimePopHolder;

  void on_create() override;

  // ---- screen protocol ----
  bool IsFirstRun(ActiveLetter activeLetter) override;
  void SetScreenSeen(ActiveLetter activeLetter) override;
  void PlayMonsterInstruction(float popInSpeed, float talkingDuration, float popOutSpeed, std::function<void()> callback) override;
  void ShowMonsterTalking(float popInSpeed, float talkingDuration, float popOutSpeed);
  void OnMonsterCompleteNarration() override { tutorialPlaying = false; }
  bool IsTutorialPlaying() override { return tutorialPlaying; }
  void SkipTutorial() override;
  void EnableChest(eng::Camera* camera, float distanceFromCamera, int orderInLayer) override;
  void DisableChest() override;
  void SetChestDoor(bool state) override;
  void CollectToChest(eng::Vec2 startPos, float duration) override;
  // Hooks for a wrong answer and an obstacle hit: traced, nothing more.
  void OnIncorrect(float damage) override;
  void OnHitObstacle(float damage) override;
  void ShowEndScreen(bool playEndingSfx, bool playSpeedEnding, bool playSadReaction, bool showMonster) override;
  void SetGameCompleted(ActiveLetter activeLetter) override;
  bool IsGameCompleted(ActiveLetter activeLetter) override;
  void UpdateScoreOnComplete();
  void OnGameCompleted(bool isNext, bool onLetterSelected) override;
  SceneName GetActiveScene() override;
  void SetActiveScene(SceneName screen) override;
  void PlayCloudAnimationManual(float delay) override;
  void FadeOutReferenceAudioSource(eng::AudioSource* audioSource, float speed, std::function<void()> callback) override;
  void FadeOutAudioSource(eng::AudioSource* audioSource, float speed, std::function<void()> callback) {
    FadeOutReferenceAudioSource(audioSource, speed, std::move(callback));
  }

  // ---- HUD handlers ----
  void OnScreenChange(bool isNext);
  void OnHomeBtnClicked() override;
  void HomeButtonClickedFromRewardScreen() override;
  void OnChestClicked() override;
  void OnInfoButtonClicked();
  void OnNextIslandClicked();
  void OnPrevIslandClicked();
  bool ShouldSkipStory(bool isNext);

  // ---- HUD forwards ----
  void SetNextButton(bool state) override;
  void SetHomeButton(bool state) override;
  void SetInfoButton(bool state) override;
  void SetIslandNavigationButton(bool state) override;
  void SetNextIslandButton(bool state) override;
  void SetPrevIslandButton(bool state) override;
  void ShowHomeButtonInFloatingMenu(bool state) override;
  void FlashHomeButton() override;
  void SetCloudState(bool open) override;
  void HideMonster();
  void ShowMonster();

  // ---- menu-side progress ----
  bool IsMainMenuSeen() override;
  void SetMainMenuSeen() override;
  bool IsFloatingMenuSeen(int islandId) override;
  void SetFloatingMenuSeen(int islandId) override;
  bool IsFlashCardsTutorialSeen() override;
  void SetFlashCardTutorialSeen() override;
  bool IsIslandUnlocked(int islandId) override;
  bool GetIslandUnlockAnimationState(int islandId) override;
  void SetIslandUnlockAnimation(int islandId, int state) override;
  void CheckIslandCompletion() override;
  void CompleteIslandProcess(int islandId);
  void ResetIslandLetters(int islandId);
  int GetCurrentIslandLetters(int islandId) { return (islandId >= 2 && islandId <= 4) ? 6 : 5; }

  // ---- pop-ups and main-menu checks ----
  bool CheckUserRegistration() override;
  bool CheckForceUpdatePopup() override;
  bool CheckCachedPushNotifications() override;
  void NotifyUserWithNewUpdate() override { forceUpdate = true; }
  void SetCachedPushNotifications(bool state) { cachedNotifications = state; }
  void OnPushNotificationScreenActive() override { popUpActiveInScreen = true; }
  void OnPushNotificationScreenClosed() override { popUpActiveInScreen = false; }
  bool IsAnyPopUpActiveInScreen() override { return popUpActiveInScreen; }
  void OnAnyPopUpStateChanged(bool state) override { popUpActiveInScreen = state; }
  void OnCreateAccountClicked() override;
  void OnPassedParentalGate() override;
  void OpenSponsorsPopUp() override;

  // ---- analytics glue ----
  void SetScreenId(ActiveLetter activeLetter) override;
  void SetScreenId(const std::string& screenId, const std::string& className) override;
  void StartSession() override;
  void StartSession(const std::string& screenName) override;
  void EndSession(bool isCompleted) override;
  void TrackSectionCompleted();
  void TrackIslandCompleted(int islandId);

  // ---- session state (prefsController) ----
  ActiveLetter GetActiveLetter() override;
  bool HasActiveLetter() override;
  void SetActiveLetter(ActiveLetter letter) override;
  int GetSelectedIsland() override;
  void SetSelectedIsland(int islandId) override;
  bool GetHatchEgg() override;
  void SetHatchEgg(bool state) override;
  void SetIntroVideoPlayed(bool state) override;

  // ---- accessors (cached on first success) ----
  AudioController* GetAudioController();
  TransitionController* GetTransitionController();
  RuntimePrefsController* GetRuntimePrefsController();
  ScreenScoreController* GetScoreController();
  ChestIconController* GetChestController() override;
  UIMonsterController* GetMonsterController() override;
  ForceUpdatePopUp* GetForceUpdateController();
  AnalyticsController* GetAnalyticsController() override;
  DatabaseController* GetDatabaseController() override;
  FadedBG* GetFadedBG() override;
  eng::AudioListener* GetAudioListener();
  RegistrationPanel* GetRegistrationPanelReference();
  ParentsOnlyQuestion* GetParentsPanelReference();
  InfoPanel* GetInfoPanelReference();
  SponsorsPanel* GetSponsorsPanelReference();

  static void reflect(eng::ClassBuilder<GlobalManager>& b);

 private:
  // The screen id "Ba_FlashCards" of the active letter and the current screen.
  std::string LetterScreenId(ActiveLetter letter);
  ActiveLetter CurrentLetter();
  int CurrentIsland();
  template <class T>
  T* PanelFromResource(eng::Handle<T>& cache, const char* path);
  void HideHudMonsterNow();

  eng::Handle<ScreenScoreController> scoreController_;
  eng::Handle<ChestIconController> chestController_;
  eng::Handle<UIMonsterController> uIMonsterController_;
  eng::Handle<ForceUpdatePopUp> forceUpdatePopUp_;
  eng::Handle<AnalyticsController> analyticsController_;
  eng::Handle<DatabaseController> databaseController_;
  eng::Handle<FadedBG> fadedBG_;
  eng::Handle<eng::AudioListener> audioListener_;
  eng::Handle<RegistrationPanel> registrationPanel_;
  eng::Handle<ParentsOnlyQuestion> parentsPanel_;
  eng::Handle<InfoPanel> infoPanel_;
  eng::Handle<SponsorsPanel> sponsorsPanel_;
  // The screen whose ending already started: a second ShowEndScreen on it is ignored.
  int64_t endedScreenLoad_ = -1;
  // The screen whose analytics session EnableChest started.
  int64_t sessionScreenLoad_ = -1;
};
