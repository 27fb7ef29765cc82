// The frog tongue game on dadd's real scene (Island5_Game1) through the minigame harness: the spawn
// points and schedule, the tongue's shot, catches wherever the tongue was aimed, the reuse list,
// the instruction and the tenth right catch; and, on small scenes of its own, the faults of a
// manager without an audio source and of short template and spawn-point lists.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/GlobalManager.h"
#include "framework/RuntimePrefsController.h"
#include "framework/gaf/GafClip.h"
#include "framework/utils/CameraUtils.h"
#include "minigames/kits/fish/FishSpawnDirection.h"
#include "minigames/puzzle/frog_tongue/FrogController.h"
#include "minigames/puzzle/frog_tongue/FrogGameController.h"
#include "minigames/puzzle/frog_tongue/FrogItem.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"
#include "tests/minigames/puzzle_fixture.h"

using namespace minigame_harness;
using Vennrit::Utils::CameraUtils;

namespace {

// Steps the game frame by frame, feeds it presses and taps at world points, and reads the
// controllers' own fields and the harness's recorded calls after each step. Pond loads the island
// scene and reaches the frog, tongue and letters through the game's single instance, so a scene
// must be loaded first. Small does the same on scenes assembled by smallScene, with parts left out
// on purpose. Times are compared with a tolerance of about one and a half of these frames, because
// events are seen only at frame ends.
constexpr double kFrame = 1.0 / 60;

struct Pond {
  Minigame m;
  explicit Pond(bool first_visit = false, const std::string& script = "")
      : m({.scene = "Island5_Game1", .letter = "dadd", .first_visit = first_visit, .script = script}) {}
  FrogGameController& game() { return *FrogGameController::Instance(); }
  FrogController& frog() { return *game().GetFrogController(); }
  eng::LineRenderer& tongue() { return *frog().lineRenderer.get(); }
  // Seconds since the scene was loaded, so a reading compares directly with the game's schedule,
  // such as the first spawn at 0.2.
  double now() const { return eng::Time::now_d() - m.loaded_time(); }
  std::vector<FrogItem*> letters() { return m.world().find_all<FrogItem>(); }
  // Gives an empty string when the frog has no clip or no movie clip, so a comparison with a
  // sequence name fails without a null access.
  std::string sequence() {
    GafClip* g = frog().gafClip.get();
    auto* p = g ? g->movieClip.get() : nullptr;
    return p ? p->sequence_name() : "";
  }
  // A letter on screen (fully inside it), right or wrong; null when none floats there yet.
  FrogItem* onScreen(bool right) {
    // The screen edges are turned into world x and drawn in by 1.5 units each, which keeps letters
    // still entering or already leaving out of the choice.
    const float l = CameraUtils::GetWorldPosition(CameraUtils::GetLeftScreenBound()).x + 1.5f;
    const float r = CameraUtils::GetWorldPosition(CameraUtils::GetRightScreenBound()).x - 1.5f;
    for (FrogItem* i : letters()) {
      const float x = i->transform().position().x;
      // A letter already caught (checkedItem) or already tapped (pauseItem) is passed over, so the
      // caller gets one that can still be tapped.
      if (i->correctItem == right && !i->checkedItem && !i->pauseItem && x > l && x < r) return i;
    }
    return nullptr;
  }
  // Looks before it steps, so a letter already on screen is returned without moving the game on.
  // The limit is in game seconds, and callers must check for null.
  FrogItem* waitOnScreen(bool right, double seconds = 30) {
    const double until = now() + seconds;
    while (now() < until) {
      if (FrogItem* i = onScreen(right)) return i;
      m.step();
    }
    return nullptr;
  }
  void pressAt(eng::Vec3 w) { m.app().press_world(w); }
  void release() { m.app().pointer_up(); }
};

}  // namespace

TEST(FrogTongue, SpawnPointsStandBeyondTheLeftEdgeAndLettersComeOnAFixedBeatThreeRightThenOneOther) {
  Pond p;
  std::vector<double> spawns;
  std::vector<bool> right;
  std::set<FrogItem*> active;
  int counter = p.game().itemCounter;
  while (p.now() < 30 && spawns.size() < 8) {
    p.m.step();
    std::set<FrogItem*> now;
    for (FrogItem* i : p.letters()) now.insert(i);
    // The counter goes up on a regular spawn and back to 0 on an other letter, so any change, not
    // just a rise, marks a spawn.
    if (p.game().itemCounter != counter) {
      counter = p.game().itemCounter;
      spawns.push_back(p.now());
      for (FrogItem* i : now)
        if (!active.count(i)) right.push_back(i->correctItem);  // the letter this spawn enabled
    }
    // Replaced each frame after the comparison. A letter that left and is enabled again is
    // therefore missing from the old set and counts as new.
    active = now;
  }
  const float left = CameraUtils::GetWorldPosition(CameraUtils::GetLeftScreenBound()).x;
  for (const auto& h : p.game().spawnPosition) {
    EXPECT_FALSE(h.get()->IsRight);
    EXPECT_NEAR(h.get()->transform().position().x, left - 2.5f, 1e-4);
    EXPECT_EQ(h.get()->transform().position().z, 0);
  }
  ASSERT_EQ(spawns.size(), 8u);
  // The first letter comes 0.2 s after loading, without waiting a full interval.
  EXPECT_NEAR(spawns[0], 0.2, 1.5 * kFrame);
  // The first gap may lie anywhere from 2 to 4 s, but the later gaps must repeat it: if it is 3.1
  // s, each following one is 3.1 s too.
  const double interval = spawns[1] - spawns[0];
  EXPECT_GE(interval, 2 - kFrame);
  EXPECT_LE(interval, 4 + kFrame);
  for (size_t k = 2; k < spawns.size(); ++k) EXPECT_NEAR(spawns[k] - spawns[k - 1], interval, 1.5 * kFrame) << k;
  EXPECT_EQ(right, (std::vector<bool>{true, true, true, false, true, true, true, false}));
}

TEST(FrogTongue, APressOnOpenWaterShootsOutAndBackAndFurtherPressesWaitForTheEnd) {
  Pond p;
  p.m.run_seconds(0.5);  // the first letter is still beyond the left edge
  ASSERT_TRUE(p.game().gameStarted);
  const eng::Vec3 aim{3, 2, 0};
  p.pressAt(aim);
  p.m.step();
  // Taken after the step that handles the press, so the phase lengths below count from the frame
  // in which the tongue starts.
  const double shot = p.now();
  EXPECT_TRUE(p.frog().playTongueAnimation);
  EXPECT_TRUE(p.tongue().enabled());
  EXPECT_EQ(p.sequence(), "Frog Eat");
  p.release();
  // A second press while the tongue is out changes nothing.
  p.m.step(6);
  p.pressAt({-4, 1, 0});
  p.m.step();
  p.release();
  // The aim still has the first press's x of 3, not the second's -4.
  EXPECT_NEAR(p.frog().targetEndValue.x, 3, 1e-4);
  double back = -1, idle = -1;
  eng::Vec3 tip{};
  while (p.now() < shot + 1 && idle < 0) {
    // Read before the step, because the step that turns the tongue may already have moved its tip.
    // The value kept is thus the last one of the way out.
    if (p.frog().playTongueAnimation) tip = p.tongue().get_position(1);
    p.m.step();
    if (back < 0 && p.frog().playReverseTongueAnimation) {
      back = p.now();
      EXPECT_NEAR(tip.x, aim.x, 1e-3);  // the out phase's last frame reaches the aim
      EXPECT_NEAR(tip.y, aim.y, 1e-3);
    }
    if (back >= 0 && !p.frog().playReverseTongueAnimation) idle = p.now();
  }
  // About 26 frames out and 9 back, 0.58 s in all. Other waits in these tests rely on these
  // lengths.
  EXPECT_NEAR(back - shot, 0.43, 1.5 * kFrame);
  EXPECT_NEAR(idle - back, 0.15, 1.5 * kFrame);
  EXPECT_FALSE(p.tongue().enabled());
  EXPECT_EQ(p.sequence(), "Idle Front");
  EXPECT_EQ(p.game().correctCounter, 0);
  EXPECT_TRUE(p.m.calls("CollectToChest").empty());
  // Idle again: the next press shoots.
  p.pressAt({-4, 1, 0});
  p.m.step();
  p.release();
  EXPECT_TRUE(p.frog().playTongueAnimation);
  EXPECT_NEAR(p.frog().targetEndValue.x, -4, 1e-3);
}

TEST(FrogTongue, ATappedLetterIsCaughtWhenTheTongueTurnsWhereverItWasAimed) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right);
    Pond p;
    FrogItem* letter = p.waitOnScreen(right);
    ASSERT_NE(letter, nullptr);
    // A point 2.5 below the letter makes the press miss it and sends the tongue elsewhere, so only
    // the later tap can account for the catch.
    const eng::Vec3 elsewhere = letter->transform().position() + eng::Vec3{0, -2.5f, 0};
    p.pressAt(elsewhere);
    p.m.step(3);
    p.release();
    p.m.step();
    letter->OnClicked();  // tapped while the tongue is out
    ASSERT_TRUE(letter->pauseItem);
    // Noted once the tap has paused the letter. The trail or the puff must start within 0.001 of
    // this x, so the letter may not drift on while the tongue finishes its way out.
    const eng::Vec3 at = letter->transform().position();
    // The letter has to stay visible for the whole way out; the loop ends on the frame in which
    // the tongue turns.
    while (p.frog().playTongueAnimation) {
      EXPECT_TRUE(letter->object()->active_self());
      p.m.step();
    }
    EXPECT_FALSE(letter->object()->active_self());  // caught at the turn
    EXPECT_TRUE(letter->checkedItem);
    EXPECT_TRUE(p.m.calls("OnIncorrect").empty());
    if (right) {
      EXPECT_EQ(p.game().correctCounter, 1);
      EXPECT_EQ(p.m.app().log().count("Correct"), 1);
      const auto trail = p.m.calls("CollectToChest");
      ASSERT_EQ(trail.size(), 1u);
      EXPECT_EQ(trail[0].args["duration"], 1.6f);
      EXPECT_NEAR(trail[0].args["x"].get<double>(), at.x, 1e-3);
      // On a right catch the frog's own audio source is given the letter's clip.
      EXPECT_EQ(p.frog().audioSource.get()->clip(), letter->audioClip);
    } else {
      EXPECT_EQ(p.game().correctCounter, 0);
      eng::Object* puff = p.game().wrongEffectObj.get();
      ASSERT_NE(puff, nullptr);
      EXPECT_TRUE(puff->active_self());
      EXPECT_NEAR(puff->transform().position().x, at.x, 1e-3);
      EXPECT_TRUE(p.m.calls("CollectToChest").empty());
    }
  }
}

TEST(FrogTongue, ALetterHeldLongerThanAShotIsShotAtAnewOnReleaseAndCaught) {
  Pond p;
  FrogItem* letter = p.waitOnScreen(true);
  ASSERT_NE(letter, nullptr);
  p.pressAt(letter->transform().position());
  // 48 frames are 0.8 s, longer than the 0.58 s of a full shot. The pointer is moved after each
  // step because the letter keeps floating.
  for (int f = 0; f < 48; ++f) {  // the finger follows the letter for 0.8 s: the press's shot is over
    p.m.step();
    p.m.app().move_world(letter->transform().position());
  }
  EXPECT_FALSE(p.frog().playTongueAnimation || p.frog().playReverseTongueAnimation);
  EXPECT_TRUE(letter->object()->active_self());
  p.release();
  p.m.step();
  EXPECT_TRUE(letter->pauseItem);
  EXPECT_TRUE(p.frog().playTongueAnimation);
  // The new shot aims at where the letter is on release, not at where the press began.
  EXPECT_NEAR(p.frog().targetEndValue.x, letter->transform().position().x, 1e-3);
  // Half a second passes the turn at 0.43 s, where the catch happens.
  p.m.run_seconds(0.5);
  EXPECT_FALSE(letter->object()->active_self());
  EXPECT_EQ(p.game().correctCounter, 1);
}

TEST(FrogTongue, TheTenthRightCatchEndsAtOnceAndFadesTheCameraAudio) {
  // The taps come 0.6 s apart, just longer than a 0.58 s shot, so the tongue is idle again for
  // each one. 200 of them last about 120 s, within the loop's 200 s limit.
  Pond p(false, "+0.5 repeat 200 0.6 tap-object Letter*@*/dadd_*\n");
  eng::AudioSource* music = eng::Camera::main()->object()->get_component<eng::AudioSource>();
  ASSERT_NE(music, nullptr);  // the game's camera plays the music
  // Read before the ending, since the fade is measured against the starting volume.
  const float volume = music->volume();
  while (p.now() < 200 && p.game().correctCounter < 10) p.m.step();
  ASSERT_EQ(p.game().correctCounter, 10);
  const auto end = p.m.calls("ShowEndScreen");
  const auto trails = p.m.calls("CollectToChest");
  ASSERT_EQ(end.size(), 1u);
  ASSERT_EQ(trails.size(), 10u);
  EXPECT_EQ(end[0].frame, trails[9].frame);  // at once
  EXPECT_TRUE(support::shows_end_screen(end[0].args, {.playEndingSfx = true, .showMonster = true}));
  EXPECT_TRUE(p.game().gameCompleted);
  EXPECT_FALSE(p.game().gameStarted);
  EXPECT_EQ(p.tongue().get_position(1).xy(), p.frog().originalPos.xy());  // drawn in
  p.m.run_seconds(0.2);
  // Half the volume is gone after 0.2 s and all of it by 0.45 s, which fits an even fade of about
  // 0.4 s.
  EXPECT_NEAR(music->volume(), volume / 2, 0.05f);
  p.m.run_seconds(0.25);
  EXPECT_NEAR(music->volume(), 0, 1e-3);
  // Later taps and presses catch and end nothing.
  p.m.run_seconds(2);
  EXPECT_EQ(p.game().correctCounter, 10);
  EXPECT_EQ(p.m.calls("ShowEndScreen").size(), 1u);
}

TEST(FrogTongue, TheFirstLetterToLeaveIsReusedAsARegularSpawnAndTheListHoldsLiveLettersOnce) {
  Pond p;
  // At 3 the next spawn is an other letter, which then sets the count to 0.
  p.game().itemCounter = 3;  // the first spawn is an other letter
  FrogItem* first = nullptr;
  while (p.now() < 20 && p.game().checkedFrogItems.empty()) {
    p.m.step();
    if (!first && !p.letters().empty()) first = p.letters().front();
  }
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->correctItem);
  // The letter enters the list on leaving the screen and is switched off, not destroyed, so the
  // same object can be enabled again.
  ASSERT_EQ(p.game().checkedFrogItems.size(), 1u);
  EXPECT_EQ(p.game().checkedFrogItems[0].get(), first);
  EXPECT_FALSE(first->object()->active_self());
  // The next regular spawn enables it again under its own spawn point.
  eng::Transform* home = first->transform().parent();
  // An other-letter spawn may come first (it sets the count back to 0); the regular one counts 1 up.
  const int regular = p.game().itemCounter >= 3 ? 1 : p.game().itemCounter + 1;
  while (p.game().itemCounter != regular && p.now() < 60) p.m.step();
  // With the count at 3, the next spawn sets 0 and the regular one after it gives 1; with the
  // count at 1, the next gives 2. The assertion also catches a loop that ran out of time.
  ASSERT_EQ(p.game().itemCounter, regular);
  EXPECT_TRUE(first->object()->active_self());
  EXPECT_EQ(first->transform().parent(), home);
  EXPECT_FALSE(first->checkedItem);
  // Letters that leave after it are taken off, and it never appears twice.
  p.m.run_seconds(40);
  ASSERT_EQ(p.game().checkedFrogItems.size(), 1u);
  EXPECT_EQ(p.game().checkedFrogItems[0].get(), first);
  // Counts the letters active at the end; about 40 s of further spawns must not pile them up.
  EXPECT_LE(p.letters().size(), 5u);
}

TEST(FrogTongue, ACaughtLetterIsNeverReused) {
  Pond p;
  FrogItem* letter = p.waitOnScreen(true);
  ASSERT_NE(letter, nullptr);
  // Put on the reuse list by hand, as if it had left the screen earlier. The catch must take it
  // off, or a later spawn could bring it back.
  p.game().checkedFrogItems.emplace_back(letter);
  p.frog().OnItemClicked(letter);
  // 0.6 s covers the whole shot, out and back.
  p.m.run_seconds(0.6);
  EXPECT_FALSE(letter->object()->active_self());
  EXPECT_TRUE(p.game().checkedFrogItems.empty());
}

TEST(FrogTongue, FirstVisitInstructionAndATapDuringItCaughtOncePlayStarts) {
  Pond p(true);
  p.m.step();
  const auto instr = p.m.calls("PlayMonsterInstruction");
  ASSERT_EQ(instr.size(), 1u);
  EXPECT_EQ(instr[0].args["popInSpeed"], 0.5);
  EXPECT_EQ(instr[0].args["popOutSpeed"], 0.5);
  EXPECT_FALSE(p.game().gameStarted);
  // Letters float in while the instruction still runs. The 3 s limit keeps the search inside it,
  // and the assertion below confirms play has not begun.
  FrogItem* letter = p.waitOnScreen(true, 3);
  ASSERT_NE(letter, nullptr);
  ASSERT_FALSE(p.game().gameStarted);
  letter->OnClicked();
  EXPECT_TRUE(letter->pauseItem);
  EXPECT_EQ(p.sequence(), "Frog Eat");
  eng::AudioSource* voice = p.frog().audioSource.get();
  // The tap is answered at once with the first croak and the eating sequence, though the tongue
  // itself does not move yet.
  EXPECT_EQ(voice->clip(), p.game().frogCroacks[0]);
  EXPECT_TRUE(voice->is_playing());
  p.m.step(10);
  EXPECT_EQ(p.frog().lerpTimer, 0);  // the shot waits for the game to start
  // The recorded SetScreenSeen call marks the end of the instruction; the waiting shot then runs
  // and catches within 0.6 s.
  ASSERT_TRUE(p.m.run_until("SetScreenSeen", 30));
  EXPECT_TRUE(p.game().gameStarted);
  p.m.run_seconds(0.6);
  EXPECT_FALSE(letter->object()->active_self());
  EXPECT_EQ(p.game().correctCounter, 1);
}

TEST(FrogTongue, TheSkipStartsPlayOnDaddsFirstGameOnly) {
  {
    Pond p(true);
    p.m.step();
    // Only the active letter changes between the two skips, so it alone decides whether the skip
    // starts play.
    GlobalManager::Prefs()->SetActiveLetter(ActiveLetter::tha);
    p.game().Instance_OnTutorialSkipped();
    EXPECT_FALSE(p.game().gameStarted);
    GlobalManager::Prefs()->SetActiveLetter(ActiveLetter::dadd);
    p.game().Instance_OnTutorialSkipped();
    EXPECT_TRUE(p.game().gameStarted);
    // Skipping also silences the manager's audio source.
    EXPECT_FALSE(p.game().audioSource.get()->is_playing());
  }
}

// ---- small scenes for the faults of short scene data ----

namespace {

using puzzle_fixture::Builder;

// Each argument takes away one thing: the manager's audio source (the frog keeps its own), letter
// templates, or both spawn points.
std::string smallScene(bool audio, int templates, bool points) {
  Builder b;
  lesson_fixture::camera(b);
  const int frog = b.obj("Frog", 0, {{"transform", Builder::at(0, -3)}});
  b.comp(frog, "AudioSource");
  const int line = b.obj("Tongue", frog);
  // Two points are needed, since the tongue's tip is read as point 1.
  b.comp(line, "LineRenderer", {{"positions", {{0, -3, -1}, {0, -3, -1}}}});
  b.comp(frog, "FrogController");
  std::vector<puzzle_fixture::json> spawns;
  if (points) {
    // Placed at x 0 and z 3, so the test can tell that the game moved it to the screen edge and to
    // z 0 while keeping its height.
    const int l = b.obj("SpawnLeft", 0, {{"transform", Builder::at(0, -1, 3)}});
    spawns.push_back(Builder::ref(b.comp(l, "FishSpawnDirection")));
    const int r = b.obj("SpawnRight", 0, {{"transform", Builder::at(0, 1.5f, 3)}});
    spawns.push_back(Builder::ref(b.comp(r, "FishSpawnDirection", {{"IsRight", true}})));
  }
  std::vector<puzzle_fixture::json> prefabs;
  for (int k = 0; k < templates; ++k) prefabs.push_back(Builder::asset("Prefabs/Minigames/FrogTongue/Letter_dadd"));
  const int m = b.obj("FrogGame", 0);
  if (audio) b.comp(m, "AudioSource");
  // gameStarted and gameCompleted left to the code defaults.
  b.comp(m, "FrogGameController", {{"spawnPosition", spawns}, {"frogItemPrefab", prefabs},
                                   {"tutorial", Builder::asset("Audio/Minigames/FrogTongue/Tutorial_dadd")}});
  return b.text();
}

// The scene is opened before the instance is fetched, because the controller comes from that
// scene.
struct Small : puzzle_fixture::Game {
  Small(bool firstVisit, bool audio, int templates, bool points) : Game(firstVisit, ActiveLetter::dadd) {
    open("Frog", smallScene(audio, templates, points));
    c = FrogGameController::Instance();
  }
  FrogGameController* c = nullptr;
  // Counts only records of warning level whose text contains the given part, so a message logged
  // on every spawn would show as more than one.
  int warnings(const std::string& part) {
    int n = 0;
    for (const eng::LogRecord& r : t.log().records)
      if (r.level == eng::LogLevel::warning && r.text.find(part) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace

TEST(FrogTongueFaults, WithoutAnAudioSourceAFirstVisitStartsAtOnceAndTheFrogActs) {
  Small g(true, false, 2, true);
  // Spawn points stand 2.5 beyond the edge their IsRight names, at their own height, z 0.
  const float left = CameraUtils::GetWorldPosition(CameraUtils::GetLeftScreenBound()).x;
  const float right = CameraUtils::GetWorldPosition(CameraUtils::GetRightScreenBound()).x;
  EXPECT_EQ(g.obj("SpawnLeft")->transform().position(), (eng::Vec3{left - 2.5f, -1, 0}));
  EXPECT_EQ(g.obj("SpawnRight")->transform().position(), (eng::Vec3{right + 2.5f, 1.5f, 0}));
  EXPECT_TRUE(g.c->gameStarted);
  EXPECT_FALSE(g.c->gameCompleted);
  EXPECT_TRUE(g.calls("PlayMonsterInstruction").empty());
  // The visit is still recorded as seen, once, although no instruction played.
  EXPECT_EQ(g.calls("SetScreenSeen").size(), 1u);
  g.t.press_world({2, 1, 0});
  g.t.step(1);
  g.t.pointer_up();
  EXPECT_TRUE(g.c->GetFrogController()->playTongueAnimation);
}

TEST(FrogTongueFaults, ShortTemplateAndSpawnPointListsSpawnWhatTheyCanAndLogOnce) {
  {
    Small one(false, true, 1, true);
    // That is 16.3 s: even at 4 s apart, spawns fall at 0.2, 4.2, 8.2, 12.2 and 16.2. The fourth
    // is the turn of an other letter, so the run goes past the point where a second template is
    // wanted.
    one.to(0.2 + 4 * 4 + 0.1);  // more than four spawns at the longest interval
    // Passing true includes inactive letters, so those that have already left the screen still
    // count.
    EXPECT_GE(one.t.world().find_all<FrogItem>(true).size(), 4u);
    EXPECT_EQ(one.warnings("fewer than two letter templates"), 1);
  }
  for (int templates : {0, 2}) {
    SCOPED_TRACE(templates);
    // With 0 templates the spawn points are missing too; with 2 both are present, a control run
    // that must spawn letters and log no warning naming the controller.
    Small none(false, true, templates, templates != 0);
    none.to(10);
    // True only when letters are absent with 0 templates and present with 2.
    EXPECT_TRUE(none.t.world().find_all<FrogItem>(true).empty() == (templates == 0));
    EXPECT_EQ(none.warnings(templates == 0 ? "no spawn point" : "FrogGameController"), templates == 0 ? 1 : 0);
  }
}
