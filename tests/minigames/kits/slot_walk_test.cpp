// The letter walk reaches the memory and fish games: from the menu, a letter of island 3 or 5 goes
// through the hub's flow (comic book, flash cards, Game1, tracing, Game2) and its island game scene
// creates its kit game, with no missing resource on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/GameLoader.h"
#include "framework/GlobalManager.h"
#include "framework/PermanentPrefsController.h"
#include "framework/RuntimePrefsController.h"
#include "framework/TransitionController.h"
#include "game/game_registry.h"
#include "minigames/kits/fish/FishGameController.h"
#include "minigames/kits/memory/Shared_MemorySequenceManager.h"
#include "support/test_app.h"

using namespace eng;
using PT = PermanentPrefsController::ProgressTracker;

TEST(SlotWalk, ALetterWalkReachesTheMemoryAndFishGames) {
  const struct Row {
    ActiveLetter letter;
    int island;
    SceneName slot;
    const char* scene;
    bool memory;
  } rows[] = {{ActiveLetter::sadd, 2, SceneName::Game2, "Island3_Game2", true},
              {ActiveLetter::noon, 4, SceneName::Game1, "Island5_Game1", false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scene);
    TestApp t({.types = {register_game_types}});
    std::vector<std::string> loads;
    t.world().scene_loaded.add([&](const std::string& n, int) { loads.push_back(n); });
    auto until = [&](const std::string& name) {
      for (int i = 0; i < 1500; ++i) {
        t.step(1);
        if (!loads.empty() && loads.back() == name) return true;
      }
      return false;
    };
    ASSERT_TRUE(t.load("SplashScreen").ok);
    GlobalManager* g = GlobalManager::Instance();
    ASSERT_TRUE(until("MainMenu"));
    PT::SetIslandProgress(r.island);
    GlobalManager::Prefs()->SetActiveLetter(r.letter);
    g->OnGameCompleted(true, true);
    ASSERT_TRUE(until("ComicBook"));
    // Each screen of the letter ends in turn until the slot's island scene loads.
    const SceneName order[] = {SceneName::FlashCards, SceneName::Game1, SceneName::Tracing};
    for (SceneName from : order) {
      if (!loads.empty() && loads.back() == r.scene) break;
      t.step(5);
      g->GetTransitionController()->currentSceneIndex = static_cast<int>(from);
      g->ShowEndScreen(false, false, false, false);
      const std::string next = from == SceneName::FlashCards ? "Island" + std::to_string(r.island + 1) + "_Game1"
                               : from == SceneName::Game1    ? "Tracing"
                                                             : r.scene;
      ASSERT_TRUE(until(next)) << next;
    }
    ASSERT_EQ(loads.back(), r.scene);
    EXPECT_EQ(g->GetActiveScene(), r.slot);
    const auto loaders = t.world().find_all<GameLoader>();
    ASSERT_EQ(loaders.size(), 1u);
    ASSERT_NE(loaders[0]->created(), nullptr);
    if (r.memory) {
      EXPECT_EQ(t.world().find_all<Shared_MemorySequenceManager>().size(), 1u);
    } else {
      EXPECT_EQ(t.world().find_all<FishGameController>().size(), 1u);
    }
    t.step(120);
    // The version check's "Checking..." is the one error line of every run (as the game rows allow).
    for (const LogRecord& rec : t.log().records)
      EXPECT_FALSE((rec.level == LogLevel::error && rec.text != "Checking...") || rec.text.find("missing") != std::string::npos)
          << rec.text;
  }
}
