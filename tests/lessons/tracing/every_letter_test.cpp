// Every letter's Tracing screen on the real content and the real persistent root, with its
// demonstration already seen: a finger traces each active stroke along its checkpoints until the
// screen ends, with no missing resource.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/enum.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "engine/time/time.h"
#include "framework/GlobalManager.h"
#include "framework/RuntimePrefsController.h"
#include "framework/TransitionController.h"
#include "game/game_registry.h"
#include "lessons/tracing/SymbolMainController.h"
#include "lessons/tracing/TracingSymbolPartController.h"
#include "support/test_app.h"
#include "tests/lessons/tracing/tracing_fixture.h"

namespace {

// Plays the Tracing screen through for each letter by moving a simulated finger over whichever
// stroke is active, until the log reports completion or 90 s of game time pass. The active letter
// and the key marking its demonstration as seen are stored before the scene loads, so that tracing
// can begin without the demonstration. A stroke is a press on its first checkpoint, moves through
// the rest and a release, with a frame stepped after each event.
void trace(eng::TestApp& t, TracingSymbolPartController* s) {
  t.press_world(s->checker(0)->transform().position());
  t.step();
  for (int n = 1; n < s->checkpointCount(); ++n) {
    const eng::Vec3 a = s->checker(n - 1)->transform().position(), b = s->checker(n)->transform().position();
    // Three moves a gap, at 1/3, 2/3 and the whole way, so the last lands exactly on the
    // checkpoint.
    for (int k = 1; k <= 3; ++k) {
      t.move_world(a + (b - a) * (k / 3.0f));
      t.step();
    }
  }
  t.pointer_up();
  t.step();
}

}  // namespace

TEST(TracingEveryLetter, ThreeFormsAreTracedToTheEndScreen) {
  for (int l = 0; l < eng::Enum<ActiveLetter>::count(); ++l) {
    const auto letter = static_cast<ActiveLetter>(l);
    eng::TestApp t({.types = {register_game_types}, .log_level = eng::LogLevel::info});
    ASSERT_TRUE(t.load("SplashScreen").ok);
    GlobalManager* g = GlobalManager::Instance();
    g->GetTransitionController()->stop_all_routines();
    GlobalManager::Prefs()->SetActiveLetter(letter);
    std::string folder = eng::Enum<ActiveLetter>::name(letter);
    folder[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0])));
    // Capitalising the enum name gives the folder, as in raa to Raa, except that ba uses Baa; the
    // stored key and the logged symbol name both need this spelling.
    if (folder == "Ba") folder = "Baa";
    eng::store().set_int("TracingTutorialSeenIsland0_" + folder, 1);
    ASSERT_TRUE(t.load("Tracing").ok);
    g->GetTransitionController()->isLoading = false;
    g->GetTransitionController()->currentSceneIndex = static_cast<int>(SceneName::Tracing);
    const double end = eng::Time::now_d() + 90;
    int strokes = 0;
    while (!t.log().contains("<b>ON GAME COMPLETED!</b>") && eng::Time::now_d() < end) {
      if (TracingSymbolPartController* s = tracing_fixture::active_stroke(t)) {
        trace(t, s);
        ++strokes;
      } else {
        // With no stroke active the clock must still advance, or neither the next stroke nor the
        // time limit would ever be reached.
        t.step();
      }
    }
    EXPECT_TRUE(t.log().contains("<b>ON GAME COMPLETED!</b>")) << folder << " after " << strokes << " strokes";
    EXPECT_TRUE(t.log().contains("symbolName = " + folder)) << folder;
    for (const auto& r : t.log().records) EXPECT_EQ(r.text.find("Resource not found"), std::string::npos) << folder;
  }
}
