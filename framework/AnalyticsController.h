// Usage reporting: app opening, screens and their session lengths, finished letters and islands,
// the run's length, and a parent's user properties after sign-up. `HMS` turns all reporting off
// (analytics collection is still switched on when the component is created).
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "framework/Enums.h"

class AnalyticsController : public eng::Component {
  ENG_COMPONENT(AnalyticsController, eng::Component)
 public:
  bool HMS = false;
  std::string AppCompleted = "App_Completed";
  std::string IslandCompleted = "Island_Completed";
  std::string SectionCompleted = "Section_Completed";
  std::string SessionLength = "Session_Length";
  std::string AppSession = "App_Session";
  std::string numOfScreenVisited = "Visited_Screens";
  float sessionLength = 0.0f;
  float appSessionLength = 0.0f;
  int64_t startDate = 0;
  int64_t appStartDate = 0;
  std::string activeScreenName = "MainMenu";
  std::string activeSceneName = "MainMenu";
  int screenVisitedCounter = 0;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void on_disable() override;

  void SetScreenId(const std::string& screenId, const std::string& className);
  void SetScreenId(const std::string& screenId, ActiveLetter activeLetter);
  void SetCustomScreenId(const std::string& screenId);
  void StartSession(const std::string& screenId, const std::string& sceneName);
  void TrackSessionLength(bool isCompleted);
  double CalculateSessionLength() const;
  double CalculateAppSessionLength() const;
  void TrackAppSession();
  void SetSectionCompleted(const std::string& sectionName);
  void SetIslandCompleted(const std::string& islandName);
  void SetAppCompleted();
  void UserSignedUp();
  void UserSignedIn();
  void CreateUser(const std::string& userName, const std::string& userEmail, const std::string& userPhoneNumber);
  void ScreenChanged() { ++screenVisitedCounter; }
};
