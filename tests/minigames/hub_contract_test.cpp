// What the minigames rely on of the hub, checked on the real persistent root in the island game
// scenes: the screen index, the instruction keys and timing, the skip, the end call's delays and
// the chest with its analytics session.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/services/services.h"
#include "engine/time/time.h"
#include "framework/AnalyticsController.h"
#include "framework/AspectRatioHandler.h"
#include "framework/GlobalManager.h"
#include "framework/PermanentPrefsController.h"
#include "framework/TransitionController.h"
#include "framework/ui/UIMonsterController.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;
using PT = PermanentPrefsController::ProgressTracker;

namespace {

constexpr double kFrame = 1.0 / 60;

GlobalManager& hub() { return *GlobalManager::Instance(); }

// "Active_Screen" events naming a screen.
int screen_events(const std::string& screen) {
  int n = 0;
  for (auto& c : eng::services().record().calls("analytics"))
    if (c.call == "log_event" && c.args[0] == "Active_Screen" && c.args[1][0]["value"] == screen) ++n;
  return n;
}

}  // namespace

TEST(HubContract, ActiveSceneIsTheScreenIndexOnEveryIslandGameScene) {
  for (int island = 1; island <= 5; ++island)
    for (int game = 1; game <= 2; ++game) {
      const std::string scene = "Island" + std::to_string(island) + "_Game" + std::to_string(game);
      Minigame m({.scene = "Island1_Game1", .letter = "ba"});
      // The flow itself picks the island's scene for the slot.
      PT::SetIslandProgress(island - 1);
      hub().GetTransitionController()->LoadSceneByName(game == 1 ? SceneName::Game1 : SceneName::Game2, false);
      for (int i = 0; i < 300 && m.world().active_scene_name() != scene; ++i) m.step();
      EXPECT_EQ(m.world().active_scene_name(), scene);
      EXPECT_EQ(static_cast<int>(hub().GetActiveScene()), game == 1 ? 4 : 6) << scene;
    }
}

TEST(HubContract, FirstRunIsKeyedByIslandScreenAndLetter) {
  Minigame m({.scene = "Island3_Game2", .letter = "sadd", .first_visit = true});
  GlobalManager& g = hub();
  EXPECT_TRUE(g.IsFirstRun(ActiveLetter::sadd));
  g.SetScreenSeen(ActiveLetter::sadd);
  EXPECT_FALSE(g.IsFirstRun(ActiveLetter::sadd));
  EXPECT_TRUE(PT::IsScreenTutorialSeen(2, static_cast<int>(SceneName::Game2), static_cast<int>(ActiveLetter::sadd)));
  EXPECT_TRUE(g.IsFirstRun(ActiveLetter::ba));  // another letter
  g.GetTransitionController()->currentSceneIndex = static_cast<int>(SceneName::Game1);
  EXPECT_TRUE(g.IsFirstRun(ActiveLetter::sadd));  // another screen
  g.GetTransitionController()->currentSceneIndex = static_cast<int>(SceneName::Game2);
  PT::SetIslandProgress(1);
  EXPECT_TRUE(g.IsFirstRun(ActiveLetter::sadd));  // another island
  ASSERT_EQ(m.calls("SetScreenSeen").size(), 1u);
  EXPECT_EQ(m.calls("SetScreenSeen")[0].args["letter"], "sadd");
}

TEST(HubContract, InstructionCallbackAfterTalkAndPauseAndTheSkip) {
  const struct {
    float pop_in, talk;
  } rows[] = {{1, 2.0f}, {0.65f, 3.5f}, {0.3f, 1.25f}};
  for (const auto& r : rows) {
    Minigame m({.scene = "Island1_Game1", .letter = "ba"});
    m.step(2);
    double called = -1;
    const double start = eng::Time::now_d();
    hub().PlayMonsterInstruction(r.pop_in, r.talk, 1, [&] { called = eng::Time::now_d() - start; });
    while (called < 0 && eng::Time::now_d() - start < 10) {
      EXPECT_TRUE(hub().tutorialPlaying);
      m.step();
    }
    EXPECT_NEAR(called, 0.6 + r.talk + 0.4, kFrame + 1e-6) << r.talk;
    EXPECT_FALSE(hub().tutorialPlaying);  // cleared in the callback's frame
  }
  // A double tap on the speaking monster: the skip event, then no instruction by the next frame.
  Minigame m({.scene = "Island1_Game1", .letter = "ba"});
  m.step(2);
  int skipped = 0;
  hub().OnTutorialSkipped.add([&] { ++skipped; });
  hub().PlayMonsterInstruction(1, 3, 1, nullptr);
  m.run_seconds(1.0);
  UIMonsterController* monster = hub().GetMonsterController();
  monster->OnClicked();
  m.step(3);
  monster->OnClicked();
  EXPECT_EQ(skipped, 1);
  EXPECT_TRUE(hub().tutorialPlaying);
  m.step(1);
  EXPECT_FALSE(hub().tutorialPlaying);
}

TEST(HubContract, EndScreenMovesOnAfterTheSoundAndTheMonster) {
  const struct {
    bool sfx, monster;
    double seconds;
  } rows[] = {{true, true, 4.1}, {true, false, 0.6}, {false, true, 3.5}, {false, false, 0}};
  for (const auto& r : rows) {
    Minigame m({.scene = "Island1_Game1", .letter = "ba"});
    m.step(2);
    TransitionController& flow = *hub().GetTransitionController();
    const double start = eng::Time::now_d();
    hub().ShowEndScreen(r.sfx, false, false, r.monster);
    double requested = flow.isLoading ? 0 : -1;
    for (int i = 0; i < 400 && requested < 0; ++i) {
      m.step();
      if (flow.isLoading) requested = eng::Time::now_d() - start;
    }
    EXPECT_NEAR(requested, r.seconds, kFrame + 1e-6) << r.sfx << r.monster;
    ASSERT_EQ(m.calls("ShowEndScreen").size(), 1u);
    EXPECT_EQ(m.calls("ShowEndScreen")[0].args["playEndingSfx"], r.sfx);
  }
}

TEST(HubContract, TheCameraFitterShowsTheChestAndTwoCallsOpenOneSession) {
  // Island1_Game1 for ba plays the stand-in, which calls EnableChest(main, 100, 10) itself; a camera
  // fitter on the same screen adds its own call.
  Minigame m({.scene = "Island1_Game1", .letter = "ba"});
  eng::services().record().clear();
  eng::Object* cam = m.world().create_object("Fitter Camera");
  cam->add_component<eng::Camera>();
  cam->add_component<AspectRatioHandler>();
  m.step(3);
  const auto chest = m.calls("EnableChest");
  ASSERT_EQ(chest.size(), 2u);
  EXPECT_EQ(chest[1].args["camera"], eng::Camera::main()->object()->path());
  EXPECT_EQ(chest[1].args["distanceFromCamera"], 150);
  EXPECT_EQ(chest[1].args["orderInLayer"], 10);
  EXPECT_EQ(screen_events("Ba_Game1"), 1);
  // The session runs from the first call: its length is not cut by the second.
  AnalyticsController* a = hub().GetAnalyticsController();
  const auto started = a->startDate;
  hub().EnableChest(eng::Camera::main(), 100, 10);
  EXPECT_EQ(a->startDate, started);
  EXPECT_EQ(screen_events("Ba_Game1"), 1);
  // The next screen opens its own.
  m.world().load_scene_now("Island1_Game1");
  m.step(2);
  EXPECT_EQ(screen_events("Ba_Game1"), 2);
}
