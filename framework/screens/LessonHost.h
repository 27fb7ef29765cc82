// What the lesson screens (main menu, comic book, flash cards, tracing, reward) use of the hub beyond
// the minigames' part: the HUD buttons, the menu-side progress, island completion, the main menu's
// pop-up checks, the analytics session, the move to the next screen and the session state. The hub
// implements it; LessonHost() is the hub or the same stand-in as MinigameHost().
//
// The stand-in (see MinigameHost.h) records every action and answers the queries as a fresh run:
// every island is unlocked (the hub unlocks all five when it starts), no unlock travel is due, no
// pop-up is open or opens, no island is selected and no egg waits to hatch. As with IsFirstRun, the
// menu's and the flash cards' tutorials count as seen: nothing would speak them. It has no chest.
#pragma once

#include <string>

#include "framework/screens/MinigameHost.h"

class ChestIconController;

class ILessonHost : public IMinigameHost {
 public:
  // ---- the end of a screen and the move on ----
  virtual void SetGameCompleted(ActiveLetter activeLetter) = 0;
  virtual void OnGameCompleted(bool isNext, bool onLetterSelected) = 0;
  virtual void HomeButtonClickedFromRewardScreen() = 0;
  // Closes the loading clouds, waits 1 s and `delay`, and opens them again.
  virtual void PlayCloudAnimationManual(float delay) = 0;

  // ---- HUD ----
  virtual void SetHomeButton(bool state) = 0;
  virtual void SetInfoButton(bool state) = 0;
  virtual void SetIslandNavigationButton(bool state) = 0;
  virtual void SetNextIslandButton(bool state) = 0;
  virtual void SetPrevIslandButton(bool state) = 0;
  virtual void ShowHomeButtonInFloatingMenu(bool state) = 0;
  virtual void FlashHomeButton() = 0;
  virtual void SetCloudState(bool open) = 0;
  virtual void SetChestDoor(bool state) = 0;
  // The HUD chest, or null (the stand-in has none).
  virtual ChestIconController* GetChestController() = 0;

  // ---- menu-side progress ----
  virtual bool IsMainMenuSeen() = 0;
  virtual void SetMainMenuSeen() = 0;
  virtual bool IsFloatingMenuSeen(int islandId) = 0;
  virtual void SetFloatingMenuSeen(int islandId) = 0;
  virtual bool IsFlashCardsTutorialSeen() = 0;
  virtual void SetFlashCardTutorialSeen() = 0;
  virtual bool IsIslandUnlocked(int islandId) = 0;
  virtual bool GetIslandUnlockAnimationState(int islandId) = 0;
  virtual void SetIslandUnlockAnimation(int islandId, int state) = 0;
  virtual void CheckIslandCompletion() = 0;

  // ---- the main menu's pop-up checks ----
  virtual bool CheckUserRegistration() = 0;
  virtual bool CheckForceUpdatePopup() = 0;
  virtual bool CheckCachedPushNotifications() = 0;
  virtual bool IsAnyPopUpActiveInScreen() = 0;

  // ---- analytics session ----
  virtual void SetScreenId(ActiveLetter activeLetter) = 0;
  virtual void SetScreenId(const std::string& screenId, const std::string& className) = 0;
  virtual void StartSession() = 0;
  virtual void StartSession(const std::string& screenName) = 0;
  virtual void EndSession(bool isCompleted) = 0;

  // ---- session state (RuntimePrefsController) ----
  virtual void SetActiveLetter(ActiveLetter letter) = 0;
  virtual int GetSelectedIsland() = 0;
  virtual void SetSelectedIsland(int islandId) = 0;
  virtual bool GetHatchEgg() = 0;
  virtual void SetHatchEgg(bool state) = 0;
  virtual void SetIntroVideoPlayed(bool state) = 0;
};

// The hub, or the stand-in where there is none.
ILessonHost& LessonHost();
