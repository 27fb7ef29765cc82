// The main menu's flow on the menu fixture: the first run, the arrows, the opening of an island,
// the silent return, the island instruction's draws, the letter tap and the guards.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/vector_player.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/services/services.h"
#include "engine/store/kv_store.h"
#include "framework/ui/ChestIconController.h"
#include "framework/ui/UIMonsterController.h"
#include "lessons/menu/FloatingMonster.h"
#include "lessons/menu/Letter.h"
#include "lessons/menu/MainMenuSkyElements.h"
#include "tests/lessons/menu/menu_fixture.h"

using namespace eng;
using menu_fixture::Menu;
using menu_fixture::quiet;
using PT = PermanentPrefsController::ProgressTracker;
using AT = PermanentPrefsController::AppTracker;
using UI = PermanentPrefsController::UserInfo;

namespace {

// The fixture plus a second clock and readers for what the tests compare. mark() sets that clock's
// zero at a moment the test chooses, apart from the first-frame zero of since(), and to() steps up
// to a time after it. The counting readers go over whole records, so a test clears the records or
// keeps an earlier count to compare with.
struct Flow : Menu {
  using Menu::Menu;
  double t0 = 0;
  void mark() { t0 = Time::now_d(); }
  double at() const { return Time::now_d() - t0; }
  // The 1e-9 absorbs rounding: without it a clock at 1.9999999999 would take one more frame to
  // reach 2.0. That lets a test check both sides of a change, to(2.0 - 1.0 / 60) for the last
  // frame before it and to(2.0) for the frame itself. A time already passed steps nothing.
  void to(double s) {
    while (at() + 1e-9 < s) t.step(1);
  }
  AudioSource& voice() { return *find_voice()->get_component<AudioSource>(); }
  // The instruction voice is the child's source. The monster object has an AudioSource of its own,
  // the one whose volume the first-run test watches fade on arrival, so the two must not be mixed
  // up.
  Object* find_voice() { return camera()->Monsterfloating.get()->transform().find_child("Voice")->object(); }
  AudioSource& menuSource() { return *menu()->audioSource.get(); }
  Camera& cam() { return *camera()->cameraRef.get(); }
  VectorAnimationPlayer& islandClip() { return *menu()->introIslandClip_p2.get(); }
  bool letters_tappable(int island) {
    for (auto& h : this->island(island)->introLetters)
      if (!h.get()->object()->get_component<Collider>()->enabled()) return false;
    return true;
  }
  // Not the negation of letters_tappable(): here no collider may be enabled, there none may be
  // disabled. With a mixed row both return false, so a half-switched island fails either
  // expectation.
  bool letters_untappable(int island) {
    for (auto& h : this->island(island)->introLetters)
      if (h.get()->object()->get_component<Collider>()->enabled()) return false;
    return true;
  }
  int cloud_calls() {
    int n = 0;
    const std::string src = flow().audioSource.get()->path();
    for (const AudioRecord& r : audio().record())
      if (r.op == "play" && r.source == src) ++n;
    return n;
  }
  bool screen(const std::string& name) {
    for (auto& c : services().record().calls("analytics"))
      if (c.call == "set_current_screen" && c.args[0] == name) return true;
    return false;
  }
  int sessions_ended() {
    int n = 0;
    for (auto& c : services().record().calls("analytics"))
      if (c.call == "log_event" && c.args[0] == "Session_Length") ++n;
    return n;
  }
  int loads(const std::string& name) {
    int n = 0;
    for (auto& l : loaded)
      if (l == name) ++n;
    return n;
  }
  std::vector<std::string> loaded;
  void watch_loads() {
    t.world().scene_loaded.add([this](const std::string& n, int) { loaded.push_back(n); });
  }
};

}  // namespace

TEST(MainMenu, FirstRunPlaysTheIntroAndTheTour) {
  Flow m;
  m.open();
  m.first_frame();
  m.mark();
  // Without quiet() the tutorial and intro flags are still unset when the menu opens. The intro is
  // stored as played on its first frame, while it is still showing, not when it ends.
  EXPECT_EQ(AT::GetIntroVideoState(), 1);
  EXPECT_TRUE(m.prefs().IntroVideoPlayed());
  Object* intro = m.menu()->introIslandClip.get()->object();
  EXPECT_TRUE(intro->active_self());
  m.to(3.0 - 1.0 / 60);
  EXPECT_TRUE(intro->active_self());
  m.to(3.0);
  EXPECT_FALSE(intro->active_self());
  // Island 5 stands at 20 * 4 = 80: when the intro ends the camera is there, and the tour flies
  // back from it to island 1.
  EXPECT_FLOAT_EQ(m.camera()->transform().position().x, 80.0f);
  EXPECT_TRUE(m.voice().is_playing());
  EXPECT_EQ(m.voice().clip()->name(), "Tour");
  EXPECT_TRUE(m.menu()->transitionInProgress);
  m.to(4.0);
  EXPECT_FALSE(m.next_arrow());
  EXPECT_FALSE(m.prev_arrow());
  m.to(5.2);
  EXPECT_NEAR(m.cam().orthographic_size(), 10.0f, 1e-3);
  m.to(6.0 + 1.0 / 60);
  // The tour's instruction ended before the camera arrives: island 1 is tappable already.
  EXPECT_FALSE(m.menu()->transitionInProgress);
  EXPECT_TRUE(m.click(0)->canclick);
  m.to(11.4 - 1.0 / 60);
  EXPECT_FLOAT_EQ(m.camera()->Monsterfloating.get()->get_component<AudioSource>()->volume(), 1.0f);
  m.to(11.4 + 1.0 / 60);
  EXPECT_LT(m.camera()->Monsterfloating.get()->get_component<AudioSource>()->volume(), 1.0f);  // the arrival's fade
  EXPECT_FALSE(PT::IsFloatingMenuSeen(0));
  m.to(13.4 + 1.0 / 60);
  EXPECT_TRUE(PT::IsFloatingMenuSeen(0));
  EXPECT_TRUE(m.voice().is_playing());
  EXPECT_EQ(m.voice().clip()->name(), "Say");
  m.to(14.6);
  EXPECT_NEAR(m.cam().orthographic_size(), 5.0f, 1e-3);
  // The tour's glide runs on past the focus and stops 6 s after its callback.
  m.to(17.4 - 1.0 / 60);
  EXPECT_NE(m.camera()->transform().position().x, 0.0f);
  m.to(17.4);
  EXPECT_FLOAT_EQ(m.camera()->transform().position().x, 0.0f);
  EXPECT_FALSE(m.prev_arrow());
  EXPECT_TRUE(m.next_arrow());
  // No sign-up offer on this path.
  EXPECT_EQ(UI::SkippedRegistrationCounter(), -1);
  EXPECT_FALSE(m.g->popUpActiveInScreen);
}

TEST(MainMenu, StoredProgressWithoutAnIslandShowsIsland1) {
  Flow m;
  quiet();
  PT::SetIslandProgress(7);
  m.open();
  m.first_frame();
  // Valid positions are 0 to 4. The out-of-range 7 falls back to 0 and is not clamped to the last
  // island, and the message is logged once.
  EXPECT_EQ(m.menu()->currentIsland, 0);
  EXPECT_FLOAT_EQ(m.camera()->transform().position().x, 0.0f);
  EXPECT_EQ(m.t.log().count("Stored island progress has no island: showing island 1"), 1);
}

TEST(MainMenu, ArrowsFollowThePosition) {
  for (int island : {0, 2, 4}) {
    Flow m;
    quiet();
    PT::SetIslandProgress(island);
    m.open();
    m.first_frame();
    EXPECT_EQ(m.prev_arrow(), island > 0) << island;
    EXPECT_EQ(m.next_arrow(), island < 4) << island;
  }
}

TEST(MainMenu, NextArrowTravelsAndArrivalPlaysTheUnseenTutorial) {
  Flow m;
  quiet();
  store().set_int(PermanentPrefsController::Key(PT::ProgressTrackerKey, PT::FloatingMenuSeen, 1), 0);
  m.open();
  m.first_frame();
  m.t.step(10);
  // On island 1 the previous arrow does nothing.
  m.menu()->ToPrevIsland();
  EXPECT_FALSE(m.menu()->transitionInProgress);
  EXPECT_EQ(m.menu()->currentIsland, 0);
  m.mark();
  m.g->OnNextIslandClicked();
  EXPECT_FALSE(m.next_arrow());
  EXPECT_FALSE(m.prev_arrow());
  EXPECT_TRUE(m.menu()->transitionInProgress);
  // currentIsland already names the destination when the travel starts; the camera reaches x 20
  // later, so the index alone does not say where the camera is.
  EXPECT_EQ(m.menu()->currentIsland, 1);
  m.to(1.4);
  EXPECT_NEAR(m.cam().orthographic_size(), 9.0f, 1e-3);  // a 16:9 screen zooms out to 9
  // An island tap during the travel is ignored.
  m.click(1)->SetClickState(true);
  m.t.tap_world(m.click(1)->transform().position());
  EXPECT_EQ(m.prefs().SelectedIsland, -1);
  m.to(2.15 + 1.0 / 60);
  EXPECT_TRUE(PT::IsFloatingMenuSeen(1));
  EXPECT_EQ(m.voice().clip()->name(), "Say");
  EXPECT_TRUE(m.voice().is_playing());
  EXPECT_EQ(PT::GetIslandProgress(), 1);
  m.to(2.9);
  EXPECT_FLOAT_EQ(m.camera()->transform().position().x, 20.0f);
  EXPECT_TRUE(m.prev_arrow());
  EXPECT_TRUE(m.next_arrow());
}

TEST(MainMenu, OpeningIsland1ForTheFirstTime) {
  Flow m;
  quiet();
  m.open();
  m.first_frame();
  m.t.step(30);
  ASSERT_TRUE(m.click(0)->canclick);
  services().record().clear();
  audio().clear_record();
  const int ended = m.sessions_ended();
  // The tap is spelled out instead of using tap_world(), so that mark() falls in the very frame in
  // which the release is handled. Several times below are bracketed to one frame and would shift
  // otherwise.
  m.t.pointer_down(m.t.world_to_screen(m.click(0)->transform().position()));
  m.t.step(1);
  m.t.pointer_up();
  m.t.step(1);
  m.mark();  // the tap completes in this frame
  // 0
  EXPECT_EQ(m.prefs().SelectedIsland, 0);
  EXPECT_FALSE(m.click(0)->canclick);
  EXPECT_FALSE(m.next_arrow());
  EXPECT_FALSE(m.prev_arrow());
  EXPECT_TRUE(m.letters_untappable(0));
  EXPECT_EQ(m.sessions_ended(), ended + 1);
  EXPECT_TRUE(m.screen("Island 1 Menu"));
  EXPECT_EQ(m.cloud_calls(), 1);
  // 2
  m.to(2.0 - 1.0 / 60);
  EXPECT_TRUE(m.camera()->Monsterfloating.get()->active_self());
  // The map is swapped for the letter view in a single frame: the monster, background, clouds, fog
  // and cover go, and the camera is at size 5. The transition's second sound comes in the same
  // frame, the first having come with the tap.
  m.to(2.0);
  EXPECT_FALSE(m.camera()->Monsterfloating.get()->active_self());
  EXPECT_FALSE(m.find("LetterMenu/Island1/IslandBg"));
  EXPECT_FALSE(m.menu()->skyElements.get()->clouds[0].get()->active_self());
  EXPECT_FALSE(m.menu()->skyElements.get()->fog[0].get()->active_self());
  EXPECT_FLOAT_EQ(m.camera()->fadeSprite.get()->color.a, 0.0f);
  EXPECT_FLOAT_EQ(m.cam().orthographic_size(), 5.0f);
  EXPECT_EQ(m.cloud_calls(), 2);
  // 2.6
  m.to(2.6 - 1.0 / 60);
  EXPECT_FALSE(m.islandClip().is_playing());
  m.to(2.6);
  EXPECT_TRUE(m.islandClip().is_playing());
  // ~3.133: (77 - 1) / 30 - 2 after the clip starts
  Object* ground = m.island(0)->preLoadItems[0].get();
  // The clip starts at 2.6 and 76 / 30 - 2 is 0.533, so the ground appears at 3.133, between the
  // two checks. The letters follow 2 s later at 5.133, and the instruction is set up another 0.5 s
  // later at 5.633.
  m.to(3.1);
  EXPECT_FALSE(ground->active_self());
  m.to(3.15);
  EXPECT_TRUE(ground->active_self());
  // ~5.133
  Object* ba = m.island(0)->introLetters[0].get()->object();
  m.to(5.1);
  EXPECT_FALSE(ba->active_self());
  m.to(5.15);
  EXPECT_TRUE(ba->active_self());
  EXPECT_TRUE(m.flow().homeBtn.get()->active_self());
  EXPECT_TRUE(m.g->GetChestController()->object()->active_self());
  EXPECT_TRUE(m.flow().infoBtn.get()->active_self());
  // ~5.633: clip 0 and the HUD monster's instruction
  m.to(5.6);
  EXPECT_FALSE(PT::IsMainMenuSeen());
  m.to(5.65);
  EXPECT_TRUE(PT::IsMainMenuSeen());
  EXPECT_TRUE(m.g->tutorialPlaying);
  EXPECT_EQ(m.menuSource().clip()->name(), "Tutorial0");
  EXPECT_FALSE(m.menuSource().is_playing());
  // ~6.133: its voice
  m.to(6.1);
  EXPECT_FALSE(m.menuSource().is_playing());
  m.to(6.15);
  EXPECT_TRUE(m.menuSource().is_playing());
  EXPECT_TRUE(m.letters_untappable(0));
  // The letters wait for the instruction's callback.
  m.to(8.2);
  // Tutorial0 lasts 2 s from 6.133 and is over at 8.133, yet at 8.2 the letters are still off: the
  // end of the sound alone does not free them.
  EXPECT_TRUE(m.letters_untappable(0));
  m.to(10.0);
  EXPECT_TRUE(m.letters_tappable(0));
}

TEST(MainMenu, SkipDuringTheInstructionMakesTheLettersTappableAtOnce) {
  Flow m;
  quiet();
  m.open();
  m.first_frame();
  m.t.step(30);
  m.menu()->OnIslandSelected(m.click(0));
  m.mark();
  m.to(6.3);
  ASSERT_TRUE(m.menuSource().is_playing());
  ASSERT_TRUE(m.letters_untappable(0));
  UIMonsterController* hud = m.g->GetMonsterController();
  hud->OnClicked();
  m.t.step(5);
  hud->OnClicked();
  // Checked with no step after the second click: by the time OnClicked() returns, the sound has
  // stopped and the letters are free.
  EXPECT_FALSE(m.menuSource().is_playing());
  EXPECT_TRUE(m.letters_tappable(0));
}

TEST(MainMenu, ReturningFromALessonEntersTheLetterViewSilently) {
  Flow m;
  quiet();
  PT::SetMainMenuSeen();
  // An island selected before open() sends the menu straight into the letter view, and
  // SetMainMenuSeen() makes this a later visit instead of the first opening.
  m.prefs().SelectedIsland = 0;
  m.open();
  audio().clear_record();  // the scene flow's own opening of the clouds on the load
  services().record().clear();
  m.first_frame();
  EXPECT_TRUE(m.islandClip().object()->active_self());
  EXPECT_EQ(m.islandClip().frame(), 77);
  for (auto& h : m.island(0)->introLetters) EXPECT_EQ(h.get()->transform().local_scale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(m.camera()->Monsterfloating.get()->active_self());
  EXPECT_FALSE(m.next_arrow());
  EXPECT_FALSE(m.prev_arrow());
  EXPECT_TRUE(m.screen("Island 1 Menu"));
  m.t.step(120);
  EXPECT_EQ(m.cloud_calls(), 0);
}

TEST(MainMenu, IslandInstructionDraws) {
  // The first island ever opened away from island 1 draws 1..N-1; later openings draw 1..N+1 and
  // stay silent for N and N+1.
  struct Row {
    bool seen;
    int island;
    std::set<std::string> allowed;
  } rows[] = {{false, 1, {"Tutorial1", "Tutorial2", "Tutorial3"}},
              {true, 0, {"Tutorial1", "Tutorial2", "Tutorial3", ""}}};
  for (const Row& r : rows) {
    std::set<std::string> heard;
    // The draw depends on the seed, and the set of clips heard must equal the allowed set, so an
    // allowed outcome that never turns up in the 24 runs fails the test just as a forbidden one
    // does. With N = 4 the later draw is 1 to 5, where 4 and 5 give the empty name.
    for (uint64_t seed = 1; seed <= 24; ++seed) {
      Flow m({.seed = seed});
      quiet();
      if (r.seen) PT::SetMainMenuSeen();
      PT::SetIslandProgress(r.island);
      m.prefs().SelectedIsland = r.island;  // straight into the letter view
      if (!r.seen) m.prefs().SelectedIsland = -1;
      m.open();
      m.first_frame();
      if (!r.seen) {
        m.t.step(10);
        m.menu()->OnIslandSelected(m.click(r.island));
        m.t.step(60 * 6);
      } else {
        m.t.step(40);
      }
      AudioSource& s = m.menuSource();
      // In the unseen row 6 s have passed, which falls between the clip's choice at about 5.633
      // and its start at about 6.133, so a pending delay counts as heard. An empty name stands for
      // silence.
      heard.insert(s.is_playing() || s.delay_pending() ? s.clip()->name() : "");
    }
    EXPECT_EQ(heard, r.allowed) << r.seen;
  }
}

TEST(MainMenu, LetterTapStartsTheLessonOnce) {
  Flow m;
  quiet();
  PT::SetMainMenuSeen();
  m.prefs().SelectedIsland = 0;
  m.open();
  m.first_frame();
  m.watch_loads();
  m.t.step(5);
  Letter* geem = m.island(0)->introLetters[1].get();
  ASSERT_TRUE(m.letters_tappable(0));
  // During a transition a selection is ignored.
  m.menu()->transitionInProgress = true;
  m.menu()->OnLetterSelected(geem);
  m.t.step(200);
  EXPECT_EQ(m.loads("ComicBook"), 0);
  m.menu()->transitionInProgress = false;
  const int ended = m.sessions_ended();
  m.t.tap_world(geem->transform().position());
  m.t.tap_world(geem->transform().position());
  for (int i = 0; i < 400 && m.loads("ComicBook") == 0; ++i) m.t.step(1);
  EXPECT_EQ(m.loads("ComicBook"), 1);
  EXPECT_EQ(m.prefs().GetActiveLetter(), ActiveLetter::geem);
  EXPECT_GE(m.sessions_ended(), ended + 1);
  // Runs on for another 300 frames to catch a late load from the second tap; the wait above stops
  // at the first one.
  m.t.step(300);
  EXPECT_EQ(m.loads("ComicBook"), 1);
  EXPECT_EQ(m.loads("FlashCards"), 0);
}

TEST(MainMenu, GuardsAgainstBadSceneData) {
  {
    // An instruction id without a clip: nothing plays and the callback still comes, next frame.
    Flow m;
    quiet();
    m.open();
    m.first_frame();
    FloatingMonster* f = m.find_voice()->get_component<FloatingMonster>();
    int calls = 0;
    // Two calls before a step: the callbacks are kept side by side, so both come in the next frame
    // and the second does not replace the first. The message is logged once for the two calls.
    f->StartTalking(9, [&] { ++calls; });
    f->StartTalking(9, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(m.voice().is_playing());
    m.t.step(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m.t.log().count("Instruction not played: no clip for id 9"), 1);
  }
  {
    // Fewer than two island tutorials: the letters become tappable and nothing plays.
    Flow m({}, 1);
    quiet();
    m.open();
    m.first_frame();
    m.t.step(10);
    m.menu()->OnIslandSelected(m.click(0));
    // Six seconds go past 5.633, when an instruction would be set up. With one clip there is no
    // instruction whose end could free the letters, so they must be on without it.
    m.t.step(60 * 6);
    EXPECT_TRUE(m.letters_tappable(0));
    EXPECT_FALSE(m.menuSource().is_playing());
    EXPECT_FALSE(m.menuSource().delay_pending());
    EXPECT_FALSE(m.g->tutorialPlaying);
  }
}
