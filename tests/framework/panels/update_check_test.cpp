// The version check on the persistent root and the update pop-up, with scripted remote answers.
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "engine/services/services.h"
#include "framework/GlobalManager.h"
#include "framework/PermanentPrefsController.h"
#include "framework/RemoteConfigController.h"
#include "framework/RuntimePrefsController.h"
#include "framework/panels/ForceUpdatePopUp.h"
#include "game/game_registry.h"
#include "support/test_app.h"

using namespace eng;
using AT = PermanentPrefsController::AppTracker;

namespace {

// A remote config that answers only when the test says so.
class HeldConfig : public RemoteConfig {
 public:
  HeldConfig() : RemoteConfig(services().main_thread(), &services().record(), {}) {}
  // Only counts the request and ignores both JSON arguments, so a fetch stays pending until the
  // test calls answer().
  void fetch(const nlohmann::ordered_json&, const nlohmann::ordered_json&) override { ++fetches; }
  // Delivery goes through complete_next_frame, so a test must step the app after this call before
  // it looks at the result.
  void answer(ConfigOrigin o, Values v) { complete_next_frame(o, std::move(v)); }
  int fetches = 0;
};

// Building this starts the app without a scene. That gap lets a test script the remote answer or
// change stored prefs before load() brings in the splash scene; g is null until then.
struct Splash {
  TestApp t{{.types = {register_game_types}}};
  GlobalManager* g = nullptr;
  void load() {
    ASSERT_TRUE(t.load("SplashScreen").ok);
    g = GlobalManager::Instance();
    ASSERT_TRUE(g);
  }
  RemoteConfigController* controller() { return t.world().find_first<RemoteConfigController>(); }
  // Filters the device's call log down to the opened pages, in call order. It returns copies, so a
  // list taken earlier does not grow with later clicks.
  std::vector<DeviceCall> urls() {
    std::vector<DeviceCall> out;
    for (const DeviceCall& c : services().device().calls())
      if (c.call == "open_url") out.push_back(c);
    return out;
  }
};

}  // namespace

// The app's own code is 5 here, so a server answer of 6 announces while 5 and 4 do not. The two
// rows with 9 show that the origin matters too: a cached or default value is higher than 5 and
// still stays silent.
TEST(UpdateCheck, OnlyAServerAnswerAboveTheOwnCodeAnnounces) {
  struct Row {
    ConfigOrigin origin;
    RemoteConfig::Values values;
    bool announces;
  } rows[] = {
      {ConfigOrigin::Server, {{"BundleVersionCode", "6"}}, true},
      {ConfigOrigin::Server, {{"BundleVersionCode", "5"}}, false},
      {ConfigOrigin::Server, {{"BundleVersionCode", "4"}}, false},
      {ConfigOrigin::Server, {}, false},  // absent: the stored code (5)
      {ConfigOrigin::Cache, {{"BundleVersionCode", "9"}}, false},
      {ConfigOrigin::Defaults, {{"BundleVersionCode", "9"}}, false},
  };
  for (const Row& row : rows) {
    Splash s;
    // The answer has to be scripted before load(), because loading the splash scene leads to the
    // start-up fetch.
    services().recording_remote_config()->script_fetch(row.origin, row.values);
    s.load();
    s.t.step(3);
    EXPECT_EQ(s.g->forceUpdate, row.announces) << config_origin_name(row.origin);
    // Holds for the row with 6 as well: the remote code raises the flag but is not written over
    // the stored one.
    EXPECT_EQ(AT::GetBundleVersionCode(), 5);
    EXPECT_EQ(services().record().names("remote_config").front(), "fetch");
    EXPECT_EQ(services().record().calls("remote_config")[0].args.dump(), "[{},{}]");
  }
}

TEST(UpdateCheck, AnOlderInstallKeepsTheHigherStoredCodeAndComparesItsOwn) {
  Splash s;
  // Written before the scene loads, so start-up meets a stored code above its own 5 and must not
  // lower it.
  AT::SetBundleVersionCode(6);
  s.load();
  EXPECT_EQ(AT::GetBundleVersionCode(), 6);
  s.t.step(2);  // the start-up fetch is never answered
  RemoteConfigController* c = s.controller();
  ASSERT_TRUE(c);
  // Plays an install older than the stored code: 4 against 6. The update reports false and leaves
  // the 6 in place.
  c->BundleVersionCode = 4;
  EXPECT_FALSE(c->UpdateBundleVersionCode());
  EXPECT_EQ(AT::GetBundleVersionCode(), 6);
  services().recording_remote_config()->script_fetch(ConfigOrigin::Server, {{"BundleVersionCode", "5"}});
  // Scripting an answer changes nothing by itself; the flag can rise only after the fetch below
  // and the frames that deliver it.
  EXPECT_FALSE(s.g->forceUpdate);
  c->FetchRemoteConfiguration();
  s.t.step(2);
  // The stored 6 would have hidden this answer, so the comparison must use the controller's own 4.
  EXPECT_TRUE(s.g->forceUpdate);  // 5 > 4
}

TEST(UpdateCheck, InactiveControllerFetchesNothing) {
  Splash s;
  s.load();
  RemoteConfigController* c = s.controller();
  s.t.step(2);
  // Drops the start-up fetch from the record, so that anything found below can only come from the
  // call on the inactive controller.
  services().record().clear();
  c->object()->set_active(false);
  c->FetchRemoteConfiguration();
  EXPECT_TRUE(services().record().names("remote_config").empty());
}

TEST(UpdateCheck, AnAnswerAfterTheSplashUnloadedStillAnnounces) {
  Splash s;
  auto held = std::make_unique<HeldConfig>();
  // Ownership moves to the services on the next line; this raw pointer is kept to count fetches
  // and to send the answer later.
  HeldConfig* h = held.get();
  services().set_remote_config(std::move(held));
  s.load();
  s.t.step(2);
  ASSERT_EQ(h->fetches, 1);
  s.t.world().load_scene("MainMenu");
  s.t.step(5);
  ASSERT_EQ(s.t.world().active_scene_name(), "MainMenu");
  // The request was made by the splash scene, which is no longer the active one. The flag is read
  // from the GlobalManager taken at load(), which outlives the scene change.
  h->answer(ConfigOrigin::Server, {{"BundleVersionCode", "6"}});
  s.t.step(2);
  EXPECT_TRUE(s.g->forceUpdate);
}

TEST(UpdatePopUp, ButtonsAnswerOnlyWhileOpenAndUpdateOpensTheStorePage) {
  for (bool update : {true, false}) {
    Splash s;
    services().recording_remote_config()->script_fetch(ConfigOrigin::Server, {{"BundleVersionCode", "6"}});
    s.load();
    s.t.step(3);
    ASSERT_TRUE(s.g->forceUpdate);
    s.g->GetRuntimePrefsController();
    ASSERT_TRUE(s.g->CheckForceUpdatePopup());
    ForceUpdatePopUp* p = s.g->GetForceUpdateController();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->object()->active_in_hierarchy());
    EXPECT_TRUE(s.g->popUpActiveInScreen);
    // Before the open animation ends nothing answers.
    p->OnUpdateClicked();
    p->OnCancelClicked();
    s.t.step(1);
    EXPECT_FALSE(p->clickable);
    EXPECT_TRUE(s.urls().empty());
    // Half a second is enough for the opening animation, after which clickable turns true.
    s.t.run_seconds(0.5);
    ASSERT_TRUE(p->clickable);
    if (update) p->OnUpdateClicked();
    else p->OnCancelClicked();
    const auto urls = s.urls();
    // Update opens exactly one page and cancel none. The size is asserted first because urls[0] is
    // read below.
    ASSERT_EQ(urls.size(), update ? 1u : 0u);
    if (update) {
      EXPECT_EQ(urls[0].args, std::vector<std::string>{"https://alphabet-islands.example/store"});
    }
    // Closing is animated too, so the object turns inactive and popUpActiveInScreen clears only
    // after this wait.
    s.t.run_seconds(0.5);
    EXPECT_FALSE(p->clickable);
    EXPECT_FALSE(p->object()->active_self());
    EXPECT_FALSE(s.g->popUpActiveInScreen);
    // A click on the closed pop-up must leave the count as it was: still 1 after update, still 0
    // after cancel.
    p->OnUpdateClicked();
    EXPECT_EQ(s.urls().size(), update ? 1u : 0u);
    // No second pop-up in this run, even with a new announcement.
    s.g->NotifyUserWithNewUpdate();
    EXPECT_FALSE(s.g->CheckForceUpdatePopup());
    EXPECT_FALSE(p->object()->active_self());
  }
}
