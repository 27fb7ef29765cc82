/*
 * Loads scenes holding a KitSampleHost and checks the state it leaves in the hub and in the saved
 * progress. The host creates the hub if there is none, then makes the hub's transition index,
 * active letter and visit flags match its own fields, so that a sample behaves like a real slot.
 * Progress is written before the load where a test must show that the host changes it or leaves it
 * alone. The other cases cover a hub that already exists, content without the hub's prefab, and a
 * host that comes ahead of other objects in its scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/diagnostics.h"
#include "framework/GlobalManager.h"
#include "framework/PermanentPrefsController.h"
#include "framework/RuntimePrefsController.h"
#include "framework/TransitionController.h"
#include "tests/minigames/kits/kit_fixture.h"

namespace {

using PT = PermanentPrefsController::ProgressTracker;

// The fields go in as raw text, so they must be a complete JSON object; "{}" leaves the host on
// its defaults.
std::string host_scene(const std::string& fields) {
  return R"({"format":1,"objects":[{"id":1,"name":"KitHost","components":[{"id":2,"type":"KitSampleHost","fields":)" +
         fields + "}]}]}";
}

// The progress store and the scene index work with plain ints, so the enums are converted here.
int id(SceneName s) { return static_cast<int>(s); }
int id(ActiveLetter l) { return static_cast<int>(l); }

}  // namespace

// The first case relies on the defaults, Game1 and ba, while the second sets every field it
// checks. Each case gets a new kit, so no hub is left over from the one before.
TEST(KitSampleHost, StartedAloneItCreatesTheHubAndCountsAsItsSlot) {
  struct Case {
    const char* fields;
    SceneName slot;
    ActiveLetter letter;
    bool firstVisit;
  } cases[] = {
      {"{}", SceneName::Game1, ActiveLetter::ba, false},
      {R"({"slot":"Game2","letter":"dal","firstVisit":true})", SceneName::Game2, ActiveLetter::dal, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    kit_fixture::Kit k;
    // The screen was seen before: only a first visit clears that (and, with it, the flash cards'
    // tutorial flag, as the store's reset of a screen always does).
    PT::SetScreenTutorialSeen(PT::GetIslandProgress(), id(c.slot), id(c.letter));
    PT::SetFlashCardsTutorialSeen();
    k.t.add_scene("Sample", host_scene(c.fields));
    ASSERT_TRUE(k.t.load("Sample").ok);
    GlobalManager* g = GlobalManager::Instance();
    ASSERT_NE(g, nullptr);
    // The hub has to survive scene changes, as it is what carries the player from one screen to
    // the next.
    EXPECT_TRUE(g->object()->persistent());
    EXPECT_EQ(g->GetTransitionController()->currentSceneIndex, id(c.slot));
    EXPECT_EQ(GlobalManager::Prefs()->GetActiveLetter(), c.letter);
    EXPECT_EQ(g->IsFirstRun(c.letter), c.firstVisit);
    EXPECT_EQ(PT::IsFlashCardsTutorialSeen(), !c.firstVisit);
    k.step(2);
    EXPECT_EQ(k.world().active_scene_name(), "Sample");  // the root does not move on by itself
  }
}

TEST(KitSampleHost, AnExistingHubIsKeptAndTheEndMovesOnAsFromTheSlot) {
  kit_fixture::Kit k;
  k.t.add_scene("Sample", host_scene("{}"));
  ASSERT_TRUE(k.t.load("Sample").ok);
  GlobalManager* g = GlobalManager::Instance();
  // The second load brings a second host, which must find the hub of the first and not make
  // another.
  ASSERT_TRUE(k.t.load("Sample").ok);
  EXPECT_EQ(GlobalManager::Instance(), g);
  EXPECT_EQ(k.world().find_all<GlobalManager>(true).size(), 1u);
  // Next after a Game1 slot leads to the screen after it.
  g->OnScreenChange(true);
  // Leaves time for the transition to finish before the active scene is read.
  k.run(3);
  EXPECT_EQ(k.world().active_scene_name(), "Tracing");
}

TEST(KitSampleHost, WithoutTheRootPrefabItSaysSoAndTheSampleRunsOn) {
  // The process id in the name keeps test runs in parallel from sharing the directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kit-host-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the kit reads it. The project has no prefabs at all, which is what makes the hub's
  // creation fail.
  std::ofstream(dir / "project.json") << R"({"scenes": [], "tags": ["Untagged", "MainCamera"]})";
  {
    kit_fixture::Kit k({.content_dir = dir.string()});
    k.t.add_scene("Sample", host_scene("{}"));
    ASSERT_TRUE(k.t.load("Sample").ok);
    k.step(2);
    EXPECT_EQ(GlobalManager::Instance(), nullptr);
    EXPECT_TRUE(k.logged("KitSampleHost: no hub and no prefab Prefabs/Hub/PersistentRoot"));
    EXPECT_EQ(k.world().active_scene_name(), "Sample");
  }
  // The kit was destroyed with the inner scope, so nothing uses the directory any more when it is
  // removed.
  std::filesystem::remove_all(dir);
}

TEST(KitSampleHost, ARowsIslandAndRepeatVisitAreSetUpBeforeTheGameIsCreated) {
  // What tools/row_view.py and the slot-row test both rely on: the host first in the island scene.
  kit_fixture::Kit k({.types = {eng::register_diagnostic_types}});
  // Starting from island 0 proves that the 2 read back later was set by the host.
  PT::SetIslandProgress(0);
  std::string scene = host_scene(R"({"slot":"Game2","letter":"sadd","island":2,"repeatVisit":true})");
  // The last closing bracket ends the object list, so the probe lands right after the host: the
  // text becomes host, comma, probe.
  scene.insert(scene.rfind(']'), R"(,{"id":3,"name":"Probe","components":[{"id":4,"type":"InputProbe"}]})");
  k.t.add_scene("Row", scene);
  ASSERT_TRUE(k.t.load("Row").ok);
  EXPECT_EQ(PT::GetIslandProgress(), 2);
  GlobalManager* g = GlobalManager::Instance();
  ASSERT_NE(g, nullptr);
  // Nothing in this test marks the screen as seen, so both this and the next check rest on
  // repeatVisit.
  EXPECT_FALSE(g->IsFirstRun(ActiveLetter::sadd));
  EXPECT_TRUE(PT::IsScreenTutorialSeen(2, id(SceneName::Game2), id(ActiveLetter::sadd)));
  EXPECT_EQ(g->GetTransitionController()->currentSceneIndex, id(SceneName::Game2));
  EXPECT_NE(k.world().find_by_name("Probe"), nullptr);
}
