// What the framework's own pieces ask of the hub beyond the lesson screens' part: the pop-up flag
// and the parents' panels, the dim background, the HUD monster's narration and skip, the chest's
// tap and hiding, the cloud services (analytics, the record upload, the update announcement) and
// the scene flow's current screen. Only framework/ sees this header (the layers above are built
// blind to it); the screens use MinigameHost() and LessonHost().
//
// Rules:
// - The hub (GlobalManager) registers itself when it is created; FrameworkHost(), LessonHost() and
//   MinigameHost() answer with it while its object lives (up to its destroy request), and with the
//   stand-in of MinigameHost.h before and after. Our choice: with two hubs alive the first created
//   is the host, and the second takes over when the first goes (the scene flow keeps the first
//   root; a second one only appears under test).
// - The stand-in is the same quiet one: actions are recorded as its other actions are, queries are
//   answered as on a fresh run (no screen was completed), and it has none of the hub's helpers:
//   the accessors below give null, so a piece that needs the helper itself does nothing without it.
#pragma once

#include "framework/screens/LessonHost.h"

namespace eng {
class Component;
}

class AnalyticsController;
class DatabaseController;
class FadedBG;
class UIMonsterController;

class IFrameworkHost : public ILessonHost {
 public:
  // ---- pop-ups ----
  virtual void OnAnyPopUpStateChanged(bool state) = 0;
  virtual void OnPassedParentalGate() = 0;
  virtual void OnCreateAccountClicked() = 0;
  virtual void OpenSponsorsPopUp() = 0;
  virtual void OnPushNotificationScreenActive() = 0;
  virtual void OnPushNotificationScreenClosed() = 0;
  // The dim background behind the pop-ups, or null.
  virtual FadedBG* GetFadedBG() = 0;

  // ---- HUD: the monster, the chest, Home ----
  virtual void OnMonsterCompleteNarration() = 0;
  virtual void SkipTutorial() = 0;
  // The HUD monster, or null.
  virtual UIMonsterController* GetMonsterController() = 0;
  virtual void OnChestClicked() = 0;
  virtual void DisableChest() = 0;
  virtual void OnHomeBtnClicked() = 0;

  // ---- the scene flow ----
  // The screen-completed flag of (current island, current screen, activeLetter).
  virtual bool IsGameCompleted(ActiveLetter activeLetter) = 0;
  // Makes `screen` the scene flow's current screen (a scene started on its own, SampleHub.h).
  virtual void SetActiveScene(SceneName screen) = 0;

  // ---- the cloud ----
  virtual void NotifyUserWithNewUpdate() = 0;
  // The analytics reporter and the record upload, or null.
  virtual AnalyticsController* GetAnalyticsController() = 0;
  virtual DatabaseController* GetDatabaseController() = 0;
};

// The hub, or the stand-in where none is registered.
IFrameworkHost& FrameworkHost();

// Called by the hub when it is created (see the rules above).
void RegisterHub(const eng::Component& owner, IFrameworkHost& hub);
// The registered hub, or null: for the one piece that makes a hub where there is none (SampleHub).
IFrameworkHost* RegisteredHub();
