// The host seam of the screens: the hub when one is loaded, else the quiet stand-in that records
// what the hub would have been told and answers as a fresh run without a monster.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/services/services.h"
#include "framework/GlobalManager.h"
#include "framework/RuntimePrefsController.h"
#include "framework/TransitionController.h"
#include "framework/screens/FrameworkHost.h"
#include "game/game_registry.h"
#include "support/test_app.h"

namespace {

using nlohmann::ordered_json;

eng::TestAppOptions opts(std::map<std::string, std::string> settings = {}) {
  return {.types = {register_game_types}, .settings = std::move(settings)};
}

const char* kEmpty = R"({"format": 1, "objects": []})";

}  // namespace

TEST(MinigameHost, IsTheHubWhenOneIsLoaded) {
  eng::TestApp t(opts());
  ASSERT_TRUE(t.load("SplashScreen").ok);
  GlobalManager* hub = GlobalManager::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(&MinigameHost(), static_cast<IMinigameHost*>(hub));
  EXPECT_EQ(&LessonHost(), static_cast<ILessonHost*>(hub));
  // The session's letter is the hub's, whatever the setting says.
  GlobalManager::Prefs()->SetActiveLetter(ActiveLetter::raa);
  EXPECT_EQ(MinigameHost().GetActiveLetter(), ActiveLetter::raa);
  MinigameHost().ShowEndScreen(false, false, false, false);
  EXPECT_TRUE(eng::services().record().names("hub").empty());
}

TEST(MinigameHost, TheStandInRecordsActionsWithTheirArgumentsAndNoQueries) {
  eng::TestApp t(opts());
  t.add_scene("Alone", R"({"format": 1, "objects": [{"id": 1, "name": "Main Camera", "tag": "MainCamera",
      "components": [{"id": 2, "type": "Camera"}]}]})");
  ASSERT_TRUE(t.load("Alone").ok);
  ILessonHost& h = LessonHost();
  EXPECT_EQ(GlobalManager::Instance(), nullptr);
  int called = 0;
  EXPECT_FALSE(h.IsFirstRun(ActiveLetter::ba));
  h.PlayMonsterInstruction(0.5f, 2.5f, 0.75f, [&] { ++called; });
  EXPECT_FALSE(h.IsTutorialPlaying());
  h.EnableChest(eng::Camera::main(), 100, 10);
  h.CollectToChest({1.5f, -2}, 2);
  h.SetScreenSeen(ActiveLetter::dal);
  h.OnIncorrect(1);
  h.ShowEndScreen(true, true, false, true);
  h.SetScreenId("All Islands Menu", "Floating Menu");
  h.SetSelectedIsland(3);
  // The framework's own part of the hub: the same stand-in.
  IFrameworkHost& f = FrameworkHost();
  EXPECT_EQ(static_cast<ILessonHost*>(&f), &h);
  f.OnAnyPopUpStateChanged(true);
  f.SetActiveScene(SceneName::Tracing);
  f.SkipTutorial();
  f.OnChestClicked();
  f.DisableChest();
  f.NotifyUserWithNewUpdate();
  f.OnHomeBtnClicked();
  t.step(300);
  EXPECT_EQ(called, 0);  // nothing talks, so nothing calls back
  const std::vector<eng::ServiceCall> calls = eng::services().record().calls("hub");
  const std::vector<std::pair<std::string, std::string>> want = {
      {"PlayMonsterInstruction", "[0.5,2.5,0.75]"}, {"EnableChest", R"(["Main Camera",100.0,10])"},
      {"CollectToChest", "[1.5,-2.0,2.0]"},         {"SetScreenSeen", R"(["dal"])"},
      {"OnIncorrect", "[1.0]"},                       {"ShowEndScreen", "[true,true,false,true]"},
      {"SetScreenId", R"(["All Islands Menu","Floating Menu"])"}, {"SetSelectedIsland", "[3]"},
      {"OnAnyPopUpStateChanged", "[true]"},           {"SetActiveScene", R"(["Tracing"])"},
      {"SkipTutorial", "[]"},                         {"OnChestClicked", "[]"},
      {"DisableChest", "[]"},                         {"NotifyUserWithNewUpdate", "[]"},
      {"OnHomeBtnClicked", "[]"}};
  ASSERT_EQ(calls.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(calls[i].call, want[i].first);
    EXPECT_EQ(calls[i].args, ordered_json::parse(want[i].second)) << calls[i].call;
  }
  // Answers of a fresh run; the session state is not kept.
  EXPECT_EQ(h.GetSelectedIsland(), -1);
  EXPECT_FALSE(h.GetHatchEgg());
  EXPECT_TRUE(h.IsIslandUnlocked(4));
  EXPECT_FALSE(h.GetIslandUnlockAnimationState(1));
  EXPECT_FALSE(h.CheckUserRegistration() || h.CheckForceUpdatePopup() || h.CheckCachedPushNotifications());
  EXPECT_FALSE(h.IsAnyPopUpActiveInScreen());
  EXPECT_TRUE(h.IsMainMenuSeen() && h.IsFloatingMenuSeen(0) && h.IsFlashCardsTutorialSeen());
  EXPECT_EQ(h.GetChestController(), nullptr);
  // Nothing moved, nothing opened, and none of the hub's helpers is there.
  EXPECT_FALSE(f.IsAnyPopUpActiveInScreen());
  EXPECT_EQ(f.GetActiveScene(), SceneName::SplashScreen);
  EXPECT_FALSE(f.IsGameCompleted(ActiveLetter::ba));
  EXPECT_EQ(f.GetFadedBG(), nullptr);
  EXPECT_EQ(f.GetMonsterController(), nullptr);
  EXPECT_EQ(f.GetAnalyticsController(), nullptr);
  EXPECT_EQ(f.GetDatabaseController(), nullptr);
}

TEST(MinigameHost, TheHubIsTheHostFromItsCreationToItsEnd) {
  eng::TestApp t(opts());
  t.add_scene("Alone", kEmpty);
  ASSERT_TRUE(t.load("Alone").ok);
  EXPECT_EQ(RegisteredHub(), nullptr);
  // A hub made by hand: the host as soon as it exists, before anything has looked for it.
  eng::Object* root = t.world().create_object("Root");
  GlobalManager* first = root->add_component<GlobalManager>();
  EXPECT_EQ(RegisteredHub(), static_cast<IFrameworkHost*>(first));
  EXPECT_EQ(&MinigameHost(), static_cast<IMinigameHost*>(first));
  // A second hub while the first lives leaves the first the host, and takes over when it goes
  // (from the destroy request on).
  eng::Object* root2 = t.world().create_object("Root2");
  GlobalManager* second = root2->add_component<GlobalManager>();
  ASSERT_NE(second, first);
  EXPECT_EQ(&FrameworkHost(), static_cast<IFrameworkHost*>(first));
  t.world().destroy(root);
  EXPECT_EQ(&LessonHost(), static_cast<ILessonHost*>(second));
  // With none left, the stand-in answers.
  t.world().destroy(root2);
  EXPECT_EQ(RegisteredHub(), nullptr);
  t.step(1);
  EXPECT_NE(&FrameworkHost(), static_cast<IFrameworkHost*>(second));
  EXPECT_FALSE(FrameworkHost().IsGameCompleted(ActiveLetter::ba));
}

TEST(MinigameHost, TheStandInsScreenIsTheActiveScenesName) {
  const struct {
    const char* scene;
    SceneName screen;
  } rows[] = {{"FlashCards", SceneName::FlashCards}, {"MainMenu", SceneName::MainMenu},
              {"Island3_Game1", SceneName::Game1},    {"Island5_Game2", SceneName::Game2},
              {"Island1_Game3", SceneName::SplashScreen}, {"Island1_Game1x", SceneName::SplashScreen},
              {"Kit_Catch", SceneName::SplashScreen}};
  for (const auto& r : rows) {
    eng::TestApp t(opts());
    t.add_scene(r.scene, kEmpty);
    ASSERT_TRUE(t.load(r.scene).ok);
    EXPECT_EQ(MinigameHost().GetActiveScene(), r.screen) << r.scene;
  }
}

TEST(MinigameHost, WithoutTheHubTheLetterIsTheSettingElseAlf) {
  const struct {
    const char* setting;
    ActiveLetter letter;
    bool warned;
  } rows[] = {{nullptr, ActiveLetter::alf, false}, {"raa", ActiveLetter::raa, false}, {"Raa", ActiveLetter::alf, true},
              {"nope", ActiveLetter::alf, true}};
  for (const auto& r : rows) {
    eng::TestApp t(r.setting ? opts({{"letter", r.setting}}) : opts());
    t.add_scene("Alone", kEmpty);
    ASSERT_TRUE(t.load("Alone").ok);
    EXPECT_EQ(MinigameHost().GetActiveLetter(), r.letter) << (r.setting ? r.setting : "none");
    EXPECT_EQ(MinigameHost().GetActiveLetter(), r.letter);
    const std::string text = std::string("Setting letter=") + (r.setting ? r.setting : "") + " is no letter; alf is used";
    EXPECT_EQ(t.log().count(text), r.warned ? 1 : 0) << text;
  }
}

TEST(MinigameHost, ASkipSubscriptionLeavesOnlyTheHostItJoined) {
  // Joined on the stand-in; the hub comes meanwhile. Leaving must not touch the hub's event, where
  // the same token names another handler (tokens count per event, so one of the first fifty does).
  eng::TestApp t(opts());
  t.add_scene("Alone", R"({"format": 1, "objects": [{"id": 1, "name": "Main Camera", "tag": "MainCamera",
      "components": [{"id": 2, "type": "Camera"}]}]})");
  ASSERT_TRUE(t.load("Alone").ok);
  SkipSubscription sub;
  int standIn = 0, hubs = 0;
  sub.join(eng::Camera::main(), [&] { ++standIn; });
  ASSERT_TRUE(t.load("SplashScreen").ok);
  GlobalManager* hub = GlobalManager::Instance();
  ASSERT_NE(hub, nullptr);
  for (int i = 0; i < 50; ++i) hub->OnTutorialSkipped.add([&] { ++hubs; });
  sub.leave();
  hub->SkipTutorial();
  EXPECT_EQ(hubs, 50);
  EXPECT_EQ(standIn, 0);
}
