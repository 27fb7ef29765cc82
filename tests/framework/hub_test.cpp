// The hub and the scene flow on the real persistent root, on the headless clock.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/world.h"
#include "engine/services/services.h"
#include "engine/time/time.h"
#include "engine/ui/graphics.h"
#include "framework/GlobalManager.h"
#include "framework/PermanentPrefsController.h"
#include "framework/RuntimePrefsController.h"
#include "framework/ScreenScoreController.h"
#include "framework/TransitionController.h"
#include "framework/scaffold/ScaffoldScreens.h"
#include "framework/ui/UIMonsterController.h"
#include "game/game_registry.h"
#include "support/test_app.h"

using namespace eng;
using PT = PermanentPrefsController::ProgressTracker;
using UI = PermanentPrefsController::UserInfo;

namespace {

struct Hub {
  TestApp t{{.types = {register_game_types}}};
  GlobalManager* g = nullptr;
  std::vector<std::pair<std::string, int64_t>> loads;
  Hub() {
    t.world().scene_loaded.add([this](const std::string& n, int) { loads.emplace_back(n, Time::frame()); });
    EXPECT_TRUE(t.load("SplashScreen").ok);
    g = GlobalManager::Instance();
    EXPECT_TRUE(g);
  }
  // Runs until the named scene has loaded (at most `limit` frames); returns its frame or -1.
  int64_t until_loaded(const std::string& name, int limit = 1200) {
    const size_t seen = loads.size();
    for (int i = 0; i < limit; ++i) {
      t.step(1);
      for (size_t k = seen; k < loads.size(); ++k)
        if (loads[k].first == name) return loads[k].second;
    }
    return -1;
  }
  RuntimePrefsController& prefs() { return *GlobalManager::Prefs(); }
  TransitionController& flow() { return *g->GetTransitionController(); }
  void pick(ActiveLetter l) {
    prefs().SetActiveLetter(l);
    g->OnGameCompleted(true, true);
  }
};

}  // namespace

TEST(Hub, SplashHandsOverToTheMenuAfterTheDelay) {
  Hub h;
  EXPECT_EQ(h.until_loaded("MainMenu"), 89);  // 1.5 s after the start-up load
  EXPECT_EQ(h.g->GetActiveScene(), SceneName::MainMenu);
  for (int i = 0; i <= 4; ++i) EXPECT_TRUE(h.g->IsIslandUnlocked(i));
  EXPECT_EQ(services().device().target_frame_rate(), 60);
  EXPECT_TRUE(services().device().screen_sleep_never());
}

TEST(Hub, LetterResumesAtItsSavedScreen) {
  Hub h;
  h.until_loaded("MainMenu");
  PT::SetCurrentScreenId(0, static_cast<int>(SceneName::Tracing), static_cast<int>(ActiveLetter::ba));
  h.pick(ActiveLetter::ba);
  EXPECT_GE(h.until_loaded("Tracing"), 0);
  EXPECT_EQ(h.g->GetActiveScene(), SceneName::Tracing);
}

TEST(Hub, EndScreenTimings) {
  using M = UIMonsterController;
  constexpr float kMonster = M::kIntroSeconds + M::kReactionSeconds + M::kIdleSeconds;
  struct Row {
    bool sfx, monster;
    float seconds;  // from ShowEndScreen to the load request (then the scene-load delay)
  } rows[] = {{true, true, M::kEndingSfxWait + kMonster}, {false, true, kMonster}, {true, false, M::kEndingSfxWait},
              {false, false, 0}};
  for (const Row& r : rows) {
    Hub h;
    h.until_loaded("MainMenu");
    h.pick(ActiveLetter::geem);
    ASSERT_GE(h.until_loaded("ComicBook"), 0);
    h.t.step(5);
    h.flow().currentSceneIndex = static_cast<int>(SceneName::FlashCards);  // as if on the flash cards
    const int64_t start = Time::frame();
    h.g->ShowEndScreen(r.sfx, false, false, r.monster);
    if (r.seconds == 0) {
      EXPECT_TRUE(h.flow().isLoading);  // moves on inside ShowEndScreen
    }
    const int64_t loaded = h.until_loaded("Island1_Game1");
    ASSERT_GE(loaded, 0);
    // The request, then the scene-load delay; the background load's extra frame is the frame that
    // ShowEndScreen (called between frames) counts as its own.
    const int64_t frames = std::lround((r.seconds + h.flow().sceneLoadDelay) * 60.0f);
    EXPECT_EQ(loaded - start, frames) << r.sfx << r.monster;
  }
}

TEST(Hub, SecondShowEndScreenOnOneScreenIsIgnored) {
  Hub h;
  h.until_loaded("MainMenu");
  h.pick(ActiveLetter::geem);
  h.until_loaded("ComicBook");
  h.flow().currentSceneIndex = static_cast<int>(SceneName::FlashCards);
  h.g->ShowEndScreen(false, false, false, false);
  h.g->ShowEndScreen(false, false, false, false);
  ASSERT_GE(h.until_loaded("Island1_Game1"), 0);
  EXPECT_EQ(h.g->GetActiveScene(), SceneName::Game1);
  h.t.step(200);
  EXPECT_EQ(h.g->GetActiveScene(), SceneName::Game1);  // moved on once
}

TEST(Score, SavedValueIsTheDifferenceTruncatedAndClamped) {
  struct Row {
    SceneName screen;
    std::vector<float> deductions;
    int stored;  // -1: nothing stored
  } rows[] = {
      {SceneName::ComicBook, {}, 20},          {SceneName::ComicBook, {1.5f}, 18},
      {SceneName::FlashCards, {0.25f, 0.5f}, 9}, {SceneName::Game1, {25}, 0},
      {SceneName::Game2, {0.99f}, 24},         {SceneName::Tracing, {3.25f}, 21},
      {SceneName::Game1, {-5}, 20},            {SceneName::MainMenu, {2}, -1},
  };
  Hub h;
  h.until_loaded("MainMenu");
  h.prefs().SetActiveLetter(ActiveLetter::ba);
  ScreenScoreController* s = h.g->GetScoreController();
  ASSERT_TRUE(s);
  const int island = PT::GetIslandProgress();
  auto stored = [&](SceneName screen) {
    switch (screen) {
      case SceneName::ComicBook: return PT::GetComicbookScore("ba", island);
      case SceneName::FlashCards: return PT::GetFlashCardsScore("ba", island);
      case SceneName::Game1: return PT::GetGame1Score("ba", island);
      case SceneName::Game2: return PT::GetGame2Score("ba", island);
      case SceneName::Tracing: return PT::GetTracingScore("ba", island);
      default: return -1;
    }
  };
  for (const Row& r : rows) {
    h.flow().currentSceneIndex = static_cast<int>(r.screen);
    for (float d : r.deductions) s->DeductScore(d);
    s->SaveScore();
    EXPECT_EQ(stored(r.screen), r.stored) << static_cast<int>(r.screen) << " " << r.deductions.size();
    // Every save starts the next activity from the maxima, without deductions.
    EXPECT_EQ(s->incorrectCounter, 0.0f);
    EXPECT_EQ(s->comicbookScore + s->flashCardsScore + s->game1Score + s->tracingScore + s->game2Score, 100);
  }
}

TEST(Hub, StandInMinigameRunsTheMinigameProtocol) {
  Hub h;
  h.until_loaded("MainMenu");
  // A letter of another island: its game in this scene is the stand-in.
  h.prefs().SetActiveLetter(ActiveLetter::alf);
  UIMonsterController* monster = h.g->GetMonsterController();
  for (bool first : {true, false}) {
    h.flow().currentSceneIndex = static_cast<int>(SceneName::Game1);
    h.t.world().load_scene("Island1_Game1");
    h.t.step(2);
    auto* s = h.t.world().find_first<ScaffoldScreen>();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->kind, ScaffoldKind::Minigame);
    EXPECT_EQ(h.g->tutorialPlaying, first) << first;
    EXPECT_EQ(s->PlayAllowed(), !first) << first;
    if (first) {
      s->Done();  // ignored while the instruction plays
      const float instruction =
          UIMonsterController::kTalkDelay + ScaffoldScreen::kInstructionSeconds + UIMonsterController::kPopOutDelay;
      h.t.step(static_cast<int>(std::lround(instruction * 60)) + 1);
      EXPECT_FALSE(h.g->tutorialPlaying);
      EXPECT_FALSE(h.g->IsFirstRun(ActiveLetter::alf));  // seen when the instruction ended
      EXPECT_FALSE(monster->IsEndScreenActive());
    }
    s->Done();
    // The trail flies, then the screen ends with the monster.
    h.t.step(static_cast<int>(ScaffoldScreen::kTrailSeconds * 60) - 1);
    EXPECT_FALSE(monster->IsEndScreenActive()) << first;
    h.t.step(2);
    EXPECT_TRUE(monster->IsEndScreenActive()) << first;
    EXPECT_TRUE(h.g->IsGameCompleted(ActiveLetter::alf)) << first;
    ASSERT_GE(h.until_loaded("Tracing"), 0) << first;
  }
}

TEST(Hub, NavigationCheckPreventsAStaleMove) {
  Hub h;
  h.until_loaded("MainMenu");
  h.pick(ActiveLetter::dal);
  h.until_loaded("ComicBook");
  h.flow().currentSceneIndex = static_cast<int>(SceneName::FlashCards);
  h.g->ShowEndScreen(true, false, false, true);
  h.g->OnHomeBtnClicked();  // the child goes home during the ending
  ASSERT_GE(h.until_loaded("MainMenu"), 0);
  h.t.step(400);
  EXPECT_EQ(h.t.log().count("Prevented Navigation"), 1);
  EXPECT_EQ(h.t.world().active_scene_name(), "MainMenu");
  EXPECT_FALSE(h.flow().checkSceneBeforeNavigating);  // consumed by that attempt
}

TEST(Hub, SharedCompletionCounterAndIslandCompletion) {
  Hub h;
  h.until_loaded("MainMenu");
  auto complete = [&](int island, ActiveLetter l) {
    PT::SetIslandProgress(island);
    h.prefs().SetActiveLetter(l);
    h.g->CheckIslandCompletion();
  };
  complete(0, ActiveLetter::ba);
  complete(0, ActiveLetter::geem);
  complete(0, ActiveLetter::dal);
  complete(1, ActiveLetter::taa);
  EXPECT_EQ(PT::CompletedLettersCounter(), 4);
  complete(1, ActiveLetter::taa);  // again on the same island: nothing more
  EXPECT_EQ(PT::CompletedLettersCounter(), 4);
  complete(1, ActiveLetter::zain);  // the fifth completes island 1
  EXPECT_EQ(PT::CompletedLettersCounter(), 0);
  EXPECT_FALSE(PT::IsLetterCompleted(static_cast<int>(ActiveLetter::taa), 1));
  EXPECT_TRUE(PT::IsLetterCompleted(static_cast<int>(ActiveLetter::ba), 0));  // island 0 keeps its marks
  EXPECT_TRUE(PT::GetIslandUnlockAnimationState(2));
  EXPECT_EQ(PT::GetCurrentScreenId(1, static_cast<int>(ActiveLetter::zain)), 2);

  // Island 4: the sixth letter sends the map back to island 0 and unlocks nothing.
  for (ActiveLetter l : {ActiveLetter::alf, ActiveLetter::dadd, ActiveLetter::tha, ActiveLetter::noon,
                         ActiveLetter::haaa, ActiveLetter::yaa})
    complete(4, l);
  EXPECT_EQ(PT::GetIslandProgress(), 0);
  EXPECT_FALSE(PT::GetIslandUnlockAnimationState(5));
  EXPECT_EQ(h.prefs().SelectedIsland, -1);
}

TEST(Hub, EveryCompletionOfALetterPutsItBackAtTheComicBook) {
  // A replayed letter resumed at Game2 after its second completion, skipping its lessons. Every
  // completion resets the resume screen; the counter and the first completion's event stay once.
  Hub h;
  h.until_loaded("MainMenu");
  PT::SetIslandProgress(0);
  const int ba = static_cast<int>(ActiveLetter::ba);
  auto sections = [] {
    int n = 0;
    for (const auto& c : services().record().calls("analytics"))
      if (c.call == "log_event" && c.args[0] == "Section_Completed") ++n;
    return n;
  };
  const int before = sections();
  h.prefs().SetActiveLetter(ActiveLetter::ba);
  for (int visit = 1; visit <= 3; ++visit) {
    PT::SetCurrentScreenId(0, static_cast<int>(SceneName::Game2), ba);  // as the flow leaves it on Game2
    h.g->CheckIslandCompletion();
    EXPECT_EQ(PT::GetCurrentScreenId(0, ba), static_cast<int>(SceneName::ComicBook)) << "completion " << visit;
  }
  EXPECT_EQ(PT::CompletedLettersCounter(), 1);
  EXPECT_TRUE(PT::IsLetterCompleted(ba, 0));
  EXPECT_EQ(sections() - before, 1);
  h.pick(ActiveLetter::ba);
  EXPECT_GE(h.until_loaded("ComicBook"), 0);
}

TEST(Hub, SignUpOfferOncePerInstallUpdateOncePerRun) {
  Hub h;
  h.until_loaded("MainMenu");
  EXPECT_TRUE(h.g->CheckUserRegistration());  // fresh install: the offer opens
  EXPECT_TRUE(h.g->popUpActiveInScreen);
  EXPECT_EQ(UI::SkippedRegistrationCounter(), 0);
  h.g->OnAnyPopUpStateChanged(false);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(h.g->CheckUserRegistration());
  EXPECT_EQ(UI::SkippedRegistrationCounter(), 3);
  h.g->NotifyUserWithNewUpdate();
  EXPECT_TRUE(h.g->CheckForceUpdatePopup());
  h.g->NotifyUserWithNewUpdate();
  EXPECT_FALSE(h.g->CheckForceUpdatePopup());  // once a run
}

TEST(Hub, DoubleTapWindowEdges) {
  struct Row {
    int gap_frames;
    bool skips;
  } rows[] = {{36, true}, {37, false}};  // 0.6 s is inside the window, 0.6167 s is not
  for (const Row& r : rows) {
    Hub h;
    h.until_loaded("MainMenu");
    int skipped = 0;
    h.g->OnTutorialSkipped.add([&] { ++skipped; });
    h.g->PlayMonsterInstruction(0.4f, 3.0f, 0.4f, nullptr);
    UIMonsterController* m = h.g->GetMonsterController();
    h.t.step(1);
    m->OnClicked();
    h.t.step(r.gap_frames);
    m->OnClicked();
    EXPECT_EQ(skipped, r.skips ? 1 : 0) << r.gap_frames;
  }
}

TEST(Hub, ForcedHideOnLoadKeepsTheNewScreensInstruction) {
  Hub h;
  h.until_loaded("MainMenu");
  // A scene load hides the monster; an instruction started right after must stay playing.
  h.g->GetMonsterController()->ForceHidingMonster();
  h.g->PlayMonsterInstruction(0.4f, 2.0f, 0.4f, nullptr);
  h.t.step(3);
  EXPECT_TRUE(h.g->tutorialPlaying);
  h.t.step(200);
  EXPECT_FALSE(h.g->tutorialPlaying);  // ends with the instruction
}

TEST(Hub, CloudsCloseWhileAMoveStartsAndOpenWhenTheSceneHasLoaded) {
  Hub h;
  h.until_loaded("MainMenu");
  h.t.step(40);
  Object* clouds = h.t.world().find_by_name("LoadingScreen");
  ASSERT_TRUE(clouds);
  auto* img = clouds->get_component<Image>();
  ASSERT_TRUE(img);
  EXPECT_NEAR(img->color.a, 0.0f, 1e-3);  // open on the menu
  h.pick(ActiveLetter::ba);
  h.t.step(45);
  EXPECT_NEAR(img->color.a, 1.0f, 1e-3);  // closed while the next scene loads
  h.until_loaded("ComicBook");
  h.t.step(45);
  EXPECT_NEAR(img->color.a, 0.0f, 1e-3);
}
