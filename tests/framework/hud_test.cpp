// Analytics reporting, the chest and the HUD monster on the real persistent root.
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "engine/services/services.h"
#include "engine/time/time.h"
#include "engine/ui/graphics.h"
#include "framework/AnalyticsController.h"
#include "framework/GlobalManager.h"
#include "framework/TransitionController.h"
#include "framework/ui/ChestIconController.h"
#include "framework/ui/UIMonsterController.h"
#include "game/game_registry.h"
#include "support/test_app.h"

using namespace eng;

namespace {

struct Root {
  TestApp t{{.types = {register_game_types}}};
  GlobalManager* g = nullptr;
  Root() {
    EXPECT_TRUE(t.load("SplashScreen").ok);
    g = GlobalManager::Instance();
    t.step(100);  // the menu has loaded
  }
  std::vector<ServiceCall> events(const std::string& name) {
    std::vector<ServiceCall> out;
    for (auto& c : services().record().calls("analytics"))
      if (c.call == "log_event" && c.args[0] == name) out.push_back(c);
    return out;
  }
};

}  // namespace

TEST(Analytics, ScreenIdsSessionsAndTheSwitch) {
  {
    Root r;
    AnalyticsController* a = r.g->GetAnalyticsController();
    services().record().clear();
    a->startDate = 0;              // as before any StartSession (the menu starts one on its first frame)
    a->TrackSessionLength(false);  // 0 s on "MainMenu"
    auto s = r.events("Session_Length");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].args[1][0]["value"], 0.0);
    EXPECT_EQ(s[0].args[1][0]["type"], "float");
    EXPECT_EQ(s[0].args[1][1]["value"], "MainMenu");
    EXPECT_EQ(s[0].args[1][2]["value"], "False");
    a->SetScreenId("All Islands Menu", std::string("Floating Menu"));
    auto act = r.events("Active_Screen");
    ASSERT_EQ(act.size(), 1u);
    EXPECT_EQ(act[0].args[1][0]["value"], "All_Islands_Menu");
    bool screen_kept_spaces = false;
    for (auto& c : services().record().calls("analytics"))
      if (c.call == "set_current_screen" && c.args[0] == "All Islands Menu") screen_kept_spaces = true;
    EXPECT_TRUE(screen_kept_spaces);
    // A minigame's session carries the screen's name, not the island scene's.
    r.g->GetTransitionController()->currentSceneIndex = static_cast<int>(SceneName::Game1);
    r.g->StartSession();
    r.t.step(30);
    r.g->EndSession(true);
    s = r.events("Session_Length");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].args[1][1]["value"], "Game1");
    EXPECT_NEAR(s[1].args[1][0]["value"].get<double>(), 0.5, 1e-3);
  }
  {
    Root r;
    AnalyticsController* a = r.g->GetAnalyticsController();
    a->HMS = true;
    services().record().clear();
    a->SetScreenId("All Islands Menu", std::string("Floating Menu"));
    a->TrackSessionLength(true);
    a->CreateUser("n", "e", "p");
    EXPECT_TRUE(services().record().calls("analytics").empty());
  }
}

TEST(Chest, CollectOpensTheDoorAtTheRightTimeAndNothingWhileHidden) {
  struct Row {
    float duration;
    int open_after;  // frames until the door opens
  } rows[] = {{1.5f, 1}, {2.5f, 30}};
  for (const Row& row : rows) {
    Root r;
    ChestIconController* chest = r.g->GetChestController();
    ASSERT_TRUE(chest);
    r.g->EnableChest(Camera::main(), 100, 10);
    Object* glitter = chest->fillingParticles.get();
    ASSERT_TRUE(glitter);
    r.g->CollectToChest({0, 0}, row.duration);
    int opened = -1, closed = -1;
    for (int f = 1; f <= 200; ++f) {
      r.t.step(1);
      if (opened < 0 && glitter->active_self()) opened = f;
      if (opened >= 0 && closed < 0 && !glitter->active_self()) closed = f;
    }
    EXPECT_EQ(opened, row.open_after) << row.duration;
    EXPECT_EQ(closed - opened, 60) << row.duration;  // open for 1 s
  }
  Root r;
  r.g->DisableChest();
  const size_t before = r.t.world().hierarchy_order().size();
  r.g->CollectToChest({0, 0}, 1.5f);
  r.t.step(5);
  EXPECT_EQ(r.t.world().hierarchy_order().size(), before);  // no trail
}

TEST(Monster, ReactionsAlternateAndTheSadListIsUsed) {
  Root r;
  UIMonsterController* m = r.g->GetMonsterController();
  std::vector<UIMonsterController::MonsterAnimations> seen;
  for (int i = 0; i < 3; ++i) {
    m->PlayReactionAnimation(false);
    seen.push_back(m->current_animation());
  }
  using A = UIMonsterController::MonsterAnimations;
  EXPECT_EQ(seen, (std::vector<A>{A::ThumbsUp, A::Happy, A::ThumbsUp}));
  m->PlayReactionAnimation(true);
  EXPECT_EQ(m->current_animation(), A::Sad);
}

TEST(SceneFlow, RefusedLoadKeepsNavigationAlive) {
  Root r;
  TransitionController* t = r.g->GetTransitionController();
  t->LoadSceneByName(static_cast<SceneName>(9), true);
  EXPECT_EQ(r.t.log().count("Target scene Index out of range!"), 1);
  EXPECT_FALSE(t->isLoading);
  EXPECT_EQ(t->currentSceneIndex, static_cast<int>(SceneName::MainMenu));
  t->LoadSceneByName(SceneName::RewardScreen, true);  // the next request still goes through
  r.t.step(100);
  EXPECT_EQ(r.t.world().active_scene_name(), "RewardScreen");
}
