// Islands, letters and decorations of the map on the menu fixture: the pop-in timing and sounds,
// the completed look, the island tap rules and the letter click switch.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/store/kv_store.h"
#include "framework/ui/UIButtonAnimator.h"
#include "lessons/menu/IslandElement.h"
#include "lessons/menu/Letter.h"
#include "tests/lessons/menu/menu_fixture.h"

using namespace eng;
using menu_fixture::Menu;
using menu_fixture::quiet;
using PT = PermanentPrefsController::ProgressTracker;

namespace {


int plays(const std::string& source_path, const std::string& clip) {
  int n = 0;
  for (const AudioRecord& r : audio().record())
    if (r.op == "play" && r.source == source_path && r.clip == clip) ++n;
  return n;
}

}  // namespace

TEST(Letters, PopInOneByOneWithOneSoundEach) {
  Menu m;
  quiet();
  m.open();
  m.first_frame();
  LetterIsland* isl = m.island(0);
  audio().clear_record();
  const double t0 = Time::now_d();
  isl->LoadIslandDetails(true);
  EXPECT_TRUE(isl->preLoadItems[0].get()->active_self());
  EXPECT_FALSE(isl->itemsToBeHidden[0].get()->active_self());
  std::vector<double> starts(5, -1);
  while (Time::now_d() - t0 < 1.45) {
    m.t.step(1);
    for (int k = 0; k < 5; ++k) {
      Letter* l = isl->introLetters[k].get();
      if (starts[k] < 0 && l->transform().local_scale().x > 0.5f + 1e-4f) starts[k] = Time::now_d() - t0;
    }
  }
  for (int k = 0; k < 5; ++k) {
    Letter* l = isl->introLetters[k].get();
    // The tween starts in the frame its delay ends and first moves the scale one frame later.
    EXPECT_NEAR(starts[k], 0.2 * (k + 1), 1.5 / 60) << k;
    EXPECT_EQ(plays(l->path(), "Pop"), 1) << k;
    EXPECT_NEAR(l->transform().local_scale().x, 1.0f, 1e-4f) << k;
  }
}

TEST(Letters, SilentLoadStandsEveryLetterAtFullSizeAtOnce) {
  Menu m;
  quiet();
  m.open();
  m.first_frame();
  audio().clear_record();
  LetterIsland* isl = m.island(0);
  isl->LoadIslandDetails(false);
  for (auto& h : isl->introLetters) {
    EXPECT_TRUE(h.get()->object()->active_self());
    EXPECT_EQ(h.get()->transform().local_scale(), (Vec3{1, 1, 1}));
  }
  m.t.step(90);
  for (const AudioRecord& r : audio().record()) EXPECT_NE(r.clip, "Pop");
}

TEST(Letters, CompletedLetterIsFadedOnlyOnItsIsland) {
  for (int progress : {0, 1}) {
    Menu m;
    quiet();
    PT::SetLetterCompleted(static_cast<int>(ActiveLetter::ba), 0);
    PT::SetIslandProgress(progress);
    m.open();
    m.first_frame();
    Letter* ba = m.island(0)->introLetters[0].get();
    ba->object()->set_active(true);
    m.t.step(1);
    const Color c = ba->object()->get_component<SpriteRenderer>()->color;
    EXPECT_FLOAT_EQ(c.a, progress == 0 ? 0.6f : 1.0f) << progress;
    EXPECT_FLOAT_EQ(c.b, 0.9f);  // the colour is kept
  }
}

TEST(Letters, ClickSwitchActsOnlyInTheMainMenu) {
  Menu m;
  quiet();
  m.open();
  m.first_frame();
  LetterIsland* isl = m.island(0);
  Collider* c = isl->introLetters[0].get()->object()->get_component<Collider>();
  isl->SetLetterClickState(false);
  EXPECT_FALSE(c->enabled());
  m.flow().currentSceneIndex = static_cast<int>(SceneName::ComicBook);
  isl->SetLetterClickState(true);
  EXPECT_FALSE(c->enabled());
  m.flow().currentSceneIndex = static_cast<int>(SceneName::MainMenu);
  isl->SetLetterClickState(true);
  EXPECT_TRUE(c->enabled());
}

TEST(Islands, TapRules) {
  struct Row {
    const char* name;
    bool popUp, locked, canclick, transition;
    int opens;
    const char* sound;  // "" for silence
  } rows[] = {
      {"pop-up open", true, false, true, false, 0, ""},
      {"open", false, false, true, false, 1, "Chime"},
      {"not yet tappable", false, false, false, false, 0, ""},
      {"during a transition", false, false, true, true, 0, ""},
      {"locked, tappable", false, true, true, false, 0, "Locked"},
      {"locked, not tappable", false, true, false, false, 0, "Locked"},
  };
  for (const Row& r : rows) {
    Menu m;
    quiet();
    m.open();
    m.first_frame();
    m.t.step(30);
    const int island = 1;
    LetterMenuManager* menu = m.menu();
    // The camera stands on island 2 for the tap.
    menu->currentIsland = island;
    m.camera()->transform().set_position({20, 0.6f, -10});
    // Every start unlocks all islands; a locked island is written over the stored flag.
    if (r.locked) store().set_int(PermanentPrefsController::Key(PT::ProgressTrackerKey, PT::IslandUnlockKey, island), 0);
    IslandClick* c = m.click(island);
    c->SetClickState(true);
    c->canclick = r.canclick;
    menu->transitionInProgress = r.transition;
    m.g->popUpActiveInScreen = r.popUp;
    audio().clear_record();
    const int before = m.prefs().SelectedIsland;
    m.t.tap_world(c->transform().position());
    m.t.step(2);
    const bool opened = m.prefs().SelectedIsland == island && before != island;
    EXPECT_EQ(opened ? 1 : 0, r.opens) << r.name;
    int sounds = 0;
    for (const AudioRecord& a : audio().record())
      if (a.op == "play" && a.source == c->path()) {
        ++sounds;
        EXPECT_EQ(a.clip, r.sound) << r.name;
      }
    EXPECT_EQ(sounds, *r.sound ? 1 : 0) << r.name;
  }
}

TEST(Decorations, PopInOnceReturnHomeOnTheirCycleAndSoundOnATap) {
  Menu m;
  quiet();
  m.open();
  m.first_frame();
  LetterIsland* isl = m.island(0);
  IslandElement* tree = isl->interactiveElements[0].get();
  IslandElement* bird = isl->interactiveElements[1].get();
  IslandElement* flower = isl->backgroundElements[0].get();
  isl->PopUpIslandElements(true);
  const double t0 = Time::now_d();  // the decorations' first frame is the next one
  EXPECT_TRUE(tree->visible);
  EXPECT_TRUE(tree->object()->active_self());
  EXPECT_EQ(tree->transform().local_scale(), (Vec3{0, 0, 0}));  // grows from nothing
  m.t.step(60);
  EXPECT_NEAR(tree->transform().local_scale().x, 1.0f, 1e-4f);
  // A second pop-in does nothing: no new grow from zero.
  isl->PopUpIslandElements(true);
  EXPECT_NEAR(tree->transform().local_scale().x, 1.0f, 1e-4f);
  // The bird drifts, and is back home 22 s after its first frame (island 1: no start delay).
  const Vec2 home = bird->originalPos;
  audio().clear_record();
  while (Time::now_d() - t0 < 21.9) m.t.step(1);
  EXPECT_GT(bird->transform().local_position().x, home.x + 0.5f);
  while (Time::now_d() - t0 < 22.0 + 2.0 / 60) m.t.step(1);
  EXPECT_NEAR(bird->transform().local_position().x, home.x, 0.01f);
  // The flower sounds 1.5 s after its return; the bird, without PlayAudioOnAwake, does not.
  while (Time::now_d() - t0 < 23.6) m.t.step(1);
  EXPECT_EQ(plays(flower->path(), "Chime") + plays(flower->path(), "Pop"), 1);
  EXPECT_EQ(plays(bird->path(), "Chime") + plays(bird->path(), "Pop"), 0);
  // A tap plays one of the clips; without an audio source a tap is silent.
  audio().clear_record();
  m.t.tap_world(tree->transform().position());
  EXPECT_EQ(plays(tree->path(), "Chime") + plays(tree->path(), "Pop"), 1);
  tree->audioSource = {};
  tree->OnClicked();
  EXPECT_EQ(plays(tree->path(), "Chime") + plays(tree->path(), "Pop"), 1);
}
