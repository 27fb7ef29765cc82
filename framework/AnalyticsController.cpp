/*
 * Turns calls from the rest of the game into named analytics events and user properties. Two
 * clocks run side by side: on_first_frame starts the one for the whole run and StartSession the
 * one for a screen, and the two Track methods turn the time since then into seconds at the moment
 * they log. A start of 0 means that the clock has not been started and gives a length of 0.
 */
#include "framework/AnalyticsController.h"

#include <cctype>

#include "engine/core/datetime.h"
#include "engine/scene/field_binder.h"
#include "engine/services/services.h"
#include "framework/utils/ExtensionMethods.h"

using eng::services;

void AnalyticsController::describe(eng::FieldBinder& b) { b.field("HMS", HMS); }

void AnalyticsController::on_create() { services().analytics().set_collection_enabled(true); }

void AnalyticsController::on_first_frame() {
  if (HMS) return;
  services().analytics().log_app_open();
  SetScreenId("App session", std::string("app session"));
  services().analytics().set_user_id(services().device().device_id());
  appStartDate = eng::DateTime::now_ticks();
  appSessionLength = 0.0f;
}

void AnalyticsController::on_disable() {
  if (HMS) return;
  // The run's length is measured and logged here, when the component is disabled, from the start
  // stored on the first frame.
  TrackAppSession();
}

// The id goes out twice: SetCustomScreenId logs it in an event with its blanks replaced, then
// set_current_screen gets it unchanged.
void AnalyticsController::SetScreenId(const std::string& screenId, const std::string& className) {
  if (HMS) return;
  SetCustomScreenId(screenId);
  services().analytics().set_current_screen(screenId, className);
}

void AnalyticsController::SetScreenId(const std::string& screenId, ActiveLetter activeLetter) {
  if (HMS) return;
  SetCustomScreenId(screenId);
  // The class name is the letter's name with its first character upper-cased, so ba is sent as
  // "Ba".
  services().analytics().set_current_screen(
      screenId, Vennrit::Utils::ExtensionMethods::FirstCharToUpper(eng::Enum<ActiveLetter>::name(activeLetter)));
}

void AnalyticsController::SetCustomScreenId(const std::string& screenId) {
  if (HMS) return;
  std::string id = screenId;
  // "App session" becomes "App_session". The cast matters for bytes above 127, which may be
  // negative as plain char and are then undefined input for std::isspace.
  for (char& c : id)
    if (std::isspace(static_cast<unsigned char>(c))) c = '_';
  services().analytics().log_event("Active_Screen", {{"Screen_Name", id}});
}

void AnalyticsController::StartSession(const std::string& screenId, const std::string& sceneName) {
  if (HMS) return;
  startDate = eng::DateTime::now_ticks();
  sessionLength = 0.0f;
  activeScreenName = screenId;
  activeSceneName = sceneName;
}

double AnalyticsController::CalculateSessionLength() const {
  if (startDate == 0) return 0.0;
  const double s = eng::DateTime::seconds_between(startDate, eng::DateTime::now_ticks());
  // A clock that was set back since the start would give a negative span, which is reported as 0.
  return s < 0 ? 0.0 : s;
}

double AnalyticsController::CalculateAppSessionLength() const {
  if (appStartDate == 0) return 0.0;
  const double s = eng::DateTime::seconds_between(appStartDate, eng::DateTime::now_ticks());
  return s < 0 ? 0.0 : s;
}

void AnalyticsController::TrackSessionLength(bool isCompleted) {
  if (HMS) return;
  // The start stays in place, so a second call before the next StartSession measures from the same
  // moment again.
  sessionLength = static_cast<float>(CalculateSessionLength());
  services().analytics().log_event(SessionLength, {{SessionLength, sessionLength},
                                                   {"Screen_Name", activeSceneName},
                                                   {"Is_Completed", std::string(isCompleted ? "True" : "False")}});
}

void AnalyticsController::TrackAppSession() {
  if (HMS) return;
  appSessionLength = static_cast<float>(CalculateAppSessionLength());
  services().analytics().log_event(AppSession, {{SessionLength, appSessionLength}, {numOfScreenVisited, screenVisitedCounter}});
}

void AnalyticsController::SetSectionCompleted(const std::string& sectionName) {
  if (HMS) return;
  services().analytics().log_event(SectionCompleted, {{"Section_Name", sectionName}});
}

void AnalyticsController::SetIslandCompleted(const std::string& islandName) {
  if (HMS) return;
  services().analytics().log_event(IslandCompleted, {{"Island_Name", islandName}});
}

void AnalyticsController::SetAppCompleted() {
  if (HMS) return;
  services().analytics().log_event(AppCompleted);
}

void AnalyticsController::UserSignedUp() {
  if (HMS) return;
  services().analytics().log_sign_up();
}

void AnalyticsController::UserSignedIn() {
  if (HMS) return;
  services().analytics().log_login();
}

void AnalyticsController::CreateUser(const std::string& userName, const std::string& userEmail,
                                     const std::string& userPhoneNumber) {
  if (HMS) return;
  auto& a = services().analytics();
  a.set_user_property("Name", userName);
  a.set_user_property("Email", userEmail);
  a.set_user_property("Phone_number", userPhoneNumber);
  // This is the same device id that on_first_frame sets as the analytics user id.
  a.set_user_property("UserId", services().device().device_id());
}
