// Analytics reporting, the chest and the HUD monster on the real persistent root.
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "engine/services/services.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "framework/AnalyticsController.h"
#include "framework/GlobalManager.h"
#include "framework/TransitionController.h"
#include "framework/ui/ChestIconController.h"
#include "framework/ui/UIMonsterController.h"
#include "game/game_registry.h"
#include "support/screen_box.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// Boots the real persistent root from the splash scene and steps 100 frames, so each test starts
// on the loaded menu with the hub in hand. The tests then act through the hub and its controllers
// and step frames to let time pass. What they check is the recorded service calls, the state of
// live objects, or the screen boxes of the HUD pieces. A test that needs clean state or another
// screen size builds another Root, because the size is fixed at construction.
struct Root {
  TestApp t;
  GlobalManager* g = nullptr;
  explicit Root(int screen_w = 1920, int screen_h = 1080)
      : t({.screen_w = screen_w, .screen_h = screen_h, .types = {register_game_types}}) {
    EXPECT_TRUE(t.load("SplashScreen").ok);
    g = GlobalManager::Instance();
    t.step(100);  // the menu has loaded
  }
  // Filters the recorded analytics calls down to log_event calls whose first argument is the given
  // name, in the order recorded. The result holds copies, so it does not grow: call again after
  // new events. In each call args[1] is the list of parameters, each with its value and type.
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
    // Drops what start-up recorded, so the counts below start from zero.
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
    // The event carries the screen name with underscores for spaces, while the set_current_screen
    // call checked below must keep the spaces.
    EXPECT_EQ(act[0].args[1][0]["value"], "All_Islands_Menu");
    bool screen_kept_spaces = false;
    for (auto& c : services().record().calls("analytics"))
      if (c.call == "set_current_screen" && c.args[0] == "All Islands Menu") screen_kept_spaces = true;
    EXPECT_TRUE(screen_kept_spaces);
    // A minigame's session carries the screen's name, not the island scene's.
    r.g->GetTransitionController()->currentSceneIndex = static_cast<int>(SceneName::Game1);
    r.g->StartSession();
    // 30 frames at 60 a second make the session 0.5 s long, the value expected below.
    r.t.step(30);
    r.g->EndSession(true);
    s = r.events("Session_Length");
    // The record was not cleared since the first session, so this one is the second entry, s[1].
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].args[1][1]["value"], "Game1");
    EXPECT_NEAR(s[1].args[1][0]["value"].get<double>(), 0.5, 1e-3);
  }
  {
    Root r;
    AnalyticsController* a = r.g->GetAnalyticsController();
    a->HMS = true;
    // Cleared after the switch is set, so an empty record at the end proves that none of the three
    // calls below reported anything.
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
    // The glitter object's active state is how the test tells whether the door is open.
    Object* glitter = chest->fillingParticles.get();
    ASSERT_TRUE(glitter);
    r.g->CollectToChest({0, 0}, row.duration);
    int opened = -1, closed = -1;
    for (int f = 1; f <= 200; ++f) {
      r.t.step(1);
      if (opened < 0 && glitter->active_self()) opened = f;
      // Closing counts only once an opening was seen; otherwise the inactive frames before the
      // door opens would pass for a close. Both values keep the first frame that matched, and -1
      // means it never happened.
      if (opened >= 0 && closed < 0 && !glitter->active_self()) closed = f;
    }
    EXPECT_EQ(opened, row.open_after) << row.duration;
    EXPECT_EQ(closed - opened, 60) << row.duration;  // open for 1 s
  }
  Root r;
  r.g->DisableChest();
  // Counted after the chest is hidden, so any object that the collect call spawns would show up as
  // a difference.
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
    // Read without stepping a frame, so the reaction must be chosen inside the call itself. Three
    // calls are needed to see the choice come round to the first one again.
    seen.push_back(m->current_animation());
  }
  using A = UIMonsterController::MonsterAnimations;
  EXPECT_EQ(seen, (std::vector<A>{A::ThumbsUp, A::Happy, A::ThumbsUp}));
  m->PlayReactionAnimation(true);
  EXPECT_EQ(m->current_animation(), A::Sad);
}

TEST(Monster, StandsClearOfEveryHudButtonFrom4x3To21x9) {
  // Every button the HUD can show, the chest and the talking monster (its picture and the skip
  // area over it) at once: no two overlap on any screen, so the monster never hides a button and
  // its skip area never takes a button's tap.
  struct Screen {
    int w, h;
  } screens[] = {{1024, 768}, {2048, 1536}, {1280, 720}, {1920, 1080}, {2520, 1080}, {2560, 1080}};
  for (const Screen& s : screens) {
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    Root r(s.w, s.h);
    TransitionController* flow = r.g->GetTransitionController();
    UIMonsterController* m = r.g->GetMonsterController();
    ASSERT_TRUE(flow && m) << at;
    std::vector<std::pair<std::string, Object*>> pieces;
    for (const Handle<Object>& b : {flow->homeBtn, flow->nextBtn, flow->backBtn, flow->infoBtn, flow->nextIsland,
                                    flow->prevIsland}) {
      ASSERT_TRUE(b.get()) << at;
      // All the buttons are forced on together, a fuller HUD than one screen needs to show, so
      // that every pair gets compared.
      b.get()->set_active(true);
      pieces.emplace_back(b.get()->name(), b.get());
    }
    r.g->EnableChest(Camera::main(), 100, 10);
    pieces.emplace_back("Chest", r.g->GetChestController()->object());
    m->PopInTalking(0.5f, 4, 0.5f, nullptr);
    r.t.step(60);  // popped in: scale 1
    // Boxes measured while the monster is still growing would be too small and could hide an
    // overlap, so full scale is required first.
    ASSERT_NEAR(m->transform().local_scale().x, 1.0f, 1e-3f) << at;
    ASSERT_TRUE(m->tutorialSkipClickArea.get() && m->tutorialSkipClickArea.get()->active_in_hierarchy()) << at;
    // Marks where the buttons end: six buttons and the chest take indices 0 to 6, the monster is 7
    // and its skip area 8. The pair loop relies on this order to leave out only the pair 7 and 8.
    const size_t buttons = pieces.size();
    pieces.emplace_back("the monster", m->object());
    pieces.emplace_back("the skip area", m->tutorialSkipClickArea.get());
    std::vector<support::ScreenBox> boxes;
    for (auto& [name, o] : pieces) {
      Vec2 c[4];
      ASSERT_TRUE(screen_corners(*o, c)) << name << " at " << at;
      const support::ScreenBox b = support::ScreenBox::around(c);
      // Half a pixel of slack on each side absorbs rounding in the layout.
      EXPECT_TRUE(b.x0 >= -0.5f && b.y0 >= -0.5f && b.x1 <= s.w + 0.5f && b.y1 <= s.h + 0.5f)
          << name << " leaves the screen at " << at;
      boxes.push_back(b);
    }
    for (size_t i = 0; i < pieces.size(); ++i)
      for (size_t j = i + 1; j < pieces.size(); ++j) {
        if (i >= buttons && j >= buttons) continue;  // the skip area is the monster's own
        EXPECT_FALSE(boxes[i].overlaps(boxes[j])) << pieces[i].first << " overlaps " << pieces[j].first << " at " << at;
      }
  }
}

TEST(SceneFlow, RefusedLoadKeepsNavigationAlive) {
  Root r;
  TransitionController* t = r.g->GetTransitionController();
  // The value 9 is cast to a scene the flow must refuse. The refusal has to leave both the loading
  // flag and the current index as they were, or the flow would claim a move that never took place.
  t->LoadSceneByName(static_cast<SceneName>(9), true);
  EXPECT_EQ(r.t.log().count("Target scene Index out of range!"), 1);
  EXPECT_FALSE(t->isLoading);
  EXPECT_EQ(t->currentSceneIndex, static_cast<int>(SceneName::MainMenu));
  t->LoadSceneByName(SceneName::RewardScreen, true);  // the next request still goes through
  r.t.step(100);
  EXPECT_EQ(r.t.world().active_scene_name(), "RewardScreen");
}
