#include "framework/screens/MinigameHost.h"

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/core/enum.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/scene/component.h"
#include "engine/services/services.h"
#include "framework/screens/FrameworkHost.h"

// Reads the setting anew on each call. With no app running, or a name that is no letter, it gives
// nothing and leaves the meaning to the callers: raa gives raa, while a misspelt name makes
// FallbackLetter() answer alf and HasActiveLetter() false.
std::optional<ActiveLetter> SettingLetter() {
  eng::App* a = eng::App::current();
  if (!a) return std::nullopt;
  const std::string s = a->setting("letter");
  auto l = eng::Enum<ActiveLetter>::from_name(s);
  // The value is part of the key, so each different wrong value is reported once; an empty setting
  // is not reported.
  if (!l && !s.empty()) eng::log_warning_once("fallback-letter:" + s, "Setting letter=" + s + " is no letter; alf is used");
  return l;
}

ActiveLetter FallbackLetter() { return SettingLetter().value_or(ActiveLetter::alf); }

namespace {

using Args = nlohmann::ordered_json;

// The hub's part where no hub is loaded: actions recorded, queries answered as on a fresh run.
class HostStandIn final : public IFrameworkHost {
 public:
  // False sends callers down their repeat-visit path. With true they could wait for an instruction
  // callback that PlayMonsterInstruction below does not run.
  bool IsFirstRun(ActiveLetter) override { return false; }
  void SetScreenSeen(ActiveLetter l) override { note("SetScreenSeen", {name(l)}); }
  void PlayMonsterInstruction(float popInSpeed, float talkingDuration, float popOutSpeed, std::function<void()>) override {
    note("PlayMonsterInstruction", {popInSpeed, talkingDuration, popOutSpeed});
  }
  bool IsTutorialPlaying() override { return false; }
  void EnableChest(eng::Camera* camera, float distanceFromCamera, int orderInLayer) override {
    // A missing camera is written as JSON null, so the distance and the order keep their places as
    // second and third argument.
    note("EnableChest", {camera ? Args(camera->object()->path()) : Args(), distanceFromCamera, orderInLayer});
  }
  void CollectToChest(eng::Vec2 startPos, float duration) override { note("CollectToChest", {startPos.x, startPos.y, duration}); }
  void OnIncorrect(float damage) override { note("OnIncorrect", {damage}); }
  void OnHitObstacle(float damage) override { note("OnHitObstacle", {damage}); }
  void ShowEndScreen(bool playEndingSfx, bool playSpeedEnding, bool playSadReaction, bool showMonster) override {
    note("ShowEndScreen", {playEndingSfx, playSpeedEnding, playSadReaction, showMonster});
  }
  void SetNextButton(bool state) override { note("SetNextButton", {state}); }
  SceneName GetActiveScene() override {
    eng::World* w = eng::World::current();
    if (!w) return SceneName::SplashScreen;
    const std::string& scene = w->active_scene_name();
    if (auto s = eng::Enum<SceneName>::from_name(scene)) return *s;
    int island = 0, game = 0;
    char rest = 0;
    // The trailing %c catches leftover text: Island3_Game2 converts two values and passes,
    // Island3_Game2b converts three and fails, and Island3_Game fails with one. The island number
    // is parsed but not used, and a game other than 1 or 2 falls through to SplashScreen.
    if (std::sscanf(scene.c_str(), "Island%d_Game%d%c", &island, &game, &rest) == 2 && (game == 1 || game == 2))
      return game == 1 ? SceneName::Game1 : SceneName::Game2;
    return SceneName::SplashScreen;
  }
  void FadeOutReferenceAudioSource(eng::AudioSource*, float speed, std::function<void()>) override {
    note("FadeOutReferenceAudioSource", {speed});
  }
  ActiveLetter GetActiveLetter() override { return FallbackLetter(); }
  // Tells an alf that was set from an alf used for want of a letter; GetActiveLetter() answers alf
  // in both cases.
  bool HasActiveLetter() override { return SettingLetter().has_value(); }

  void SetGameCompleted(ActiveLetter l) override { note("SetGameCompleted", {name(l)}); }
  void OnGameCompleted(bool isNext, bool onLetterSelected) override { note("OnGameCompleted", {isNext, onLetterSelected}); }
  void HomeButtonClickedFromRewardScreen() override { note("HomeButtonClickedFromRewardScreen"); }
  void PlayCloudAnimationManual(float delay) override { note("PlayCloudAnimationManual", {delay}); }

  void SetHomeButton(bool state) override { note("SetHomeButton", {state}); }
  void SetInfoButton(bool state) override { note("SetInfoButton", {state}); }
  void SetIslandNavigationButton(bool state) override { note("SetIslandNavigationButton", {state}); }
  void SetNextIslandButton(bool state) override { note("SetNextIslandButton", {state}); }
  void SetPrevIslandButton(bool state) override { note("SetPrevIslandButton", {state}); }
  void ShowHomeButtonInFloatingMenu(bool state) override { note("ShowHomeButtonInFloatingMenu", {state}); }
  void FlashHomeButton() override { note("FlashHomeButton"); }
  void SetCloudState(bool open) override { note("SetCloudState", {open}); }
  void SetChestDoor(bool state) override { note("SetChestDoor", {state}); }
  ChestIconController* GetChestController() override { return nullptr; }

  bool IsMainMenuSeen() override { return true; }
  void SetMainMenuSeen() override { note("SetMainMenuSeen"); }
  bool IsFloatingMenuSeen(int) override { return true; }
  void SetFloatingMenuSeen(int islandId) override { note("SetFloatingMenuSeen", {islandId}); }
  bool IsFlashCardsTutorialSeen() override { return true; }
  void SetFlashCardTutorialSeen() override { note("SetFlashCardTutorialSeen"); }
  bool IsIslandUnlocked(int) override { return true; }
  bool GetIslandUnlockAnimationState(int) override { return false; }
  void SetIslandUnlockAnimation(int islandId, int state) override { note("SetIslandUnlockAnimation", {islandId, state}); }
  void CheckIslandCompletion() override { note("CheckIslandCompletion"); }

  bool CheckUserRegistration() override { return false; }
  bool CheckForceUpdatePopup() override { return false; }
  bool CheckCachedPushNotifications() override { return false; }
  bool IsAnyPopUpActiveInScreen() override { return false; }

  void SetScreenId(ActiveLetter l) override { note("SetScreenId", {name(l)}); }
  void SetScreenId(const std::string& screenId, const std::string& className) override {
    note("SetScreenId", {screenId, className});
  }
  void StartSession() override { note("StartSession"); }
  void StartSession(const std::string& screenName) override { note("StartSession", {screenName}); }
  void EndSession(bool isCompleted) override { note("EndSession", {isCompleted}); }

  void SetActiveLetter(ActiveLetter l) override { note("SetActiveLetter", {name(l)}); }
  int GetSelectedIsland() override { return -1; }
  void SetSelectedIsland(int islandId) override { note("SetSelectedIsland", {islandId}); }
  bool GetHatchEgg() override { return false; }
  void SetHatchEgg(bool state) override { note("SetHatchEgg", {state}); }
  void SetIntroVideoPlayed(bool state) override { note("SetIntroVideoPlayed", {state}); }

  void OnAnyPopUpStateChanged(bool state) override { note("OnAnyPopUpStateChanged", {state}); }
  void OnPassedParentalGate() override { note("OnPassedParentalGate"); }
  void OnCreateAccountClicked() override { note("OnCreateAccountClicked"); }
  void OpenSponsorsPopUp() override { note("OpenSponsorsPopUp"); }
  void OnPushNotificationScreenActive() override { note("OnPushNotificationScreenActive"); }
  void OnPushNotificationScreenClosed() override { note("OnPushNotificationScreenClosed"); }
  FadedBG* GetFadedBG() override { return nullptr; }
  void OnMonsterCompleteNarration() override { note("OnMonsterCompleteNarration"); }
  void SkipTutorial() override { note("SkipTutorial"); }
  UIMonsterController* GetMonsterController() override { return nullptr; }
  void OnChestClicked() override { note("OnChestClicked"); }
  void DisableChest() override { note("DisableChest"); }
  void OnHomeBtnClicked() override { note("OnHomeBtnClicked"); }
  bool IsGameCompleted(ActiveLetter) override { return false; }
  // Its screen is the active scene's name; there is no scene flow to move.
  void SetActiveScene(SceneName screen) override { note("SetActiveScene", {eng::Enum<SceneName>::name(screen)}); }
  void NotifyUserWithNewUpdate() override { note("NotifyUserWithNewUpdate"); }
  AnalyticsController* GetAnalyticsController() override { return nullptr; }
  DatabaseController* GetDatabaseController() override { return nullptr; }

 private:
  static std::string name(ActiveLetter l) { return eng::Enum<ActiveLetter>::name(l); }
  // The braces at the call sites build a JSON array in argument order. The default is an empty
  // array, so a call without arguments is noted with [] and not with null.
  static void note(const char* call, Args args = Args::array()) {
    eng::Services& s = eng::services();
    // Outside recording the call is still passed on, with no record to add it to.
    eng::note_service_call(s.recording() ? &s.record() : nullptr, "hub", call, std::move(args));
  }
};

HostStandIn& StandIn() {
  // Built on first use and kept until the program ends, so references to it, and its
  // OnTutorialSkipped event, stay valid across scene changes.
  static HostStandIn standIn;
  return standIn;
}

// The hubs registered, in the order they were created; one counts while its owner's handle resolves.
struct Registered {
  eng::Handle<eng::Component> owner;
  // Not owned. It is followed only while owner resolves, so the hub object must live at least as
  // long as its owner.
  IFrameworkHost* hub = nullptr;
};
std::vector<Registered>& Registrations() {
  static std::vector<Registered> r;
  return r;
}

}  // namespace

void RegisterHub(const eng::Component& owner, IFrameworkHost& hub) {
  Registrations().push_back({eng::Handle<eng::Component>(&owner), &hub});
}

IFrameworkHost* RegisteredHub() {
  std::vector<Registered>& r = Registrations();
  // A lookup also tidies the list: entries whose owner is gone are erased before the front is
  // read, and the rest keep their order. With hubs A and B registered in that order, A answers;
  // once A's handle stops resolving, the next lookup erases it and B answers. A hub therefore
  // needs no call to unregister.
  std::erase_if(r, [](const Registered& x) { return !x.owner.get(); });
  return r.empty() ? nullptr : r.front().hub;
}

// The answer can change between two calls as hubs come and go, so ask again rather than keep the
// reference.
IFrameworkHost& FrameworkHost() {
  if (IFrameworkHost* h = RegisteredHub()) return *h;
  return StandIn();
}

ILessonHost& LessonHost() { return FrameworkHost(); }

IMinigameHost& MinigameHost() { return LessonHost(); }
