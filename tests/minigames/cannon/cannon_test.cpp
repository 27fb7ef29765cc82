// The cannon game on meem's real scene (Island3_Game1) through the minigame harness: the meter's
// charge and the barrel each lift picks, the shot's timeline, the win, the instruction and its skip,
// the barrels; and, on a small scene of its own, a game missing its meter, launcher and camera mover.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/GlobalManager.h"
#include "minigames/kits/sandbox/Sandbox_MonsterTrajectory.h"
#include "minigames/puzzle/cannon/MeemCannon_GameManager.h"
#include "minigames/puzzle/cannon/MeemCannon_Parts.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"
#include "tests/minigames/puzzle_fixture.h"

using namespace minigame_harness;
using Meter = MeemCannon_PowerMeterController;

namespace {

// One step of the test clock. The timing checks below give their tolerance as a number of these
// frames, since events are sampled only after whole steps.
constexpr double kFrame = 1.0 / 60;

// Loads the real scene and steps once before a test touches it. The accessors look their objects
// up again on each call and dereference the result unchecked, so they need the complete scene.
struct Range {
  Minigame m;
  explicit Range(bool first_visit = false) : m({.scene = "Island3_Game1", .letter = "meem", .first_visit = first_visit}) {
    m.step();
  }
  MeemCannon_GameManager& game() { return *m.world().find_first<MeemCannon_GameManager>(); }
  Meter& meter() { return *game().powerMeter.get(); }
  Sandbox_MonsterTrajectory& launcher() { return *game().cannonController.get(); }
  eng::Object& monster() { return *launcher().projectile.get(); }
  eng::Camera& cam() { return *eng::Camera::main(); }
  double now() const { return eng::Time::now_d() - m.loaded_time(); }
  // The flag is static, so this reads the state of the class and not of one particular manager
  // object.
  bool open() const { return !MeemCannon_GameManager::shootingInProgress; }
  // Gives up silently once the time has passed, so a test that depends on the input being open
  // must check open() itself.
  void waitOpen(double seconds = 20) {
    const double until = now() + seconds;
    while (!open() && now() < until) m.step();
  }
  // Holds a finger at the screen centre for `seconds` and returns the frame after the lift.
  void hold(double seconds) {
    m.app().pointer_down({960, 540});
    // The tiny slack keeps rounding in the summed frame times from adding a step. For example, 0.2
    // s is 12 steps and 0.63 s, being 37.8 frames, takes 38.
    const double until = now() + seconds;
    while (now() + 1e-9 < until) m.step();
    // The extra step lets the game read the lift. On return the clock is therefore one frame past
    // it, which is why callers compute the lift as now() - kFrame.
    m.app().pointer_up();
    m.step();
  }
  // The barrel whose x is nearest the monster's.
  int landedIn() {
    // Only x is compared, so the height the monster has reached does not matter. On a tie the
    // lower index stays, because the comparison is strict.
    const float x = monster().transform().position().x;
    int best = 0;
    float d = 1e9f;
    for (int k = 0; k < 3; ++k) {
      const float bx = game().availableTargetsPosition[static_cast<size_t>(k)].x;
      if (std::fabs(bx - x) < d) d = std::fabs(bx - x), best = k;
    }
    return best;
  }
};

}  // namespace

TEST(Cannon, FillBandsAreClosedAboveAtTheirEdges) {
  // Each edge is tested on both sides: 0.38 still belongs to barrel 0 and 0.381 to barrel 1, 0.65
  // still to barrel 1 and 0.651 to barrel 2.
  const std::vector<std::pair<float, int>> cases = {{0, 0}, {0.38f, 0}, {0.381f, 1}, {0.65f, 1}, {0.651f, 2}, {1, 2}};
  for (const auto& [fill, target] : cases) EXPECT_EQ(Meter::TargetOfFill(fill), target) << fill;
}

TEST(Cannon, EachLiftFiresAtTheBarrelOfTheChargeItLeft) {
  struct Case {
    double hold;
    int barrel;
  };
  Range r;
  r.game().correctTargetToWin = 99;  // keep shooting
  r.waitOpen();
  ASSERT_TRUE(r.open());
  EXPECT_NEAR(r.now(), 2.6, 2 * kFrame);  // a repeat visit opens after the deal
  // The fill starts 0.25 s after the press is read and runs at one unit per second. A hold of 0.2
  // leaves 0, 0.63 about 0.37, 0.9 about 0.63 and 1.15 about 0.88. At 1.75 the meter is already
  // falling again, at about 0.52, so the longest hold picks the middle barrel.
  for (const Case& c : {Case{0.2, 0}, Case{0.63, 0}, Case{0.9, 1}, Case{1.15, 2}, Case{1.75, 1}}) {
    SCOPED_TRACE(c.hold);
    r.waitOpen();
    r.hold(c.hold);
    EXPECT_FALSE(r.open());
    EXPECT_EQ(Meter::TargetOfFill(r.meter().Fill()), c.barrel);
    // Stops just short of the 3.5 s at which the monster is put back in the cannon. Any later,
    // landedIn() would measure the cannon's place and not the landing.
    r.m.run_seconds(3.4);
    EXPECT_EQ(r.landedIn(), c.barrel);
  }
}

TEST(Cannon, TheMeterWaitsAQuarterSecondThenRisesAndFallsWithPitchedBleeps) {
  Range r;
  r.waitOpen();
  eng::audio().clear_record();
  r.m.app().pointer_down({960, 540});
  const double pressed = r.now() + kFrame;  // the press is read in the next frame
  std::vector<std::pair<double, float>> fills;
  // Covers one whole cycle: 0.25 s of waiting, 1 s of rise and 1 s of fall make 2.25 s.
  while (r.now() < pressed + 2.3) {
    r.m.step();
    fills.push_back({r.now() - pressed, r.meter().Fill()});
  }
  for (const auto& [t, f] : fills) {
    if (t <= 0.25 + 1e-6) EXPECT_EQ(f, 0) << t;
    else EXPECT_NEAR(f, eng::ping_pong(static_cast<float>(t - 0.25), 1.0f), 1e-3) << t;
  }
  // Other objects may play one-shots too, so the record is filtered by the meter's own path.
  const std::string source = r.meter().path();
  std::vector<const eng::AudioRecord*> bleeps;
  for (const auto& a : eng::audio().record())
    if (a.op == "one_shot" && a.source == source) bleeps.push_back(&a);
  // About 2 s of charge at 4 or 5 frames a bleep gives some 24 to 30 of them. The count also keeps
  // the loops below from passing on an empty list.
  ASSERT_GT(bleeps.size(), 20u);
  for (size_t k = 1; k < bleeps.size(); ++k) {
    // 0.065 s is 3.9 frames, so the first whole frame at which a bleep is due is the fourth; a gap
    // of 5 is allowed as well.
    const int64_t gap = bleeps[k]->frame - bleeps[k - 1]->frame;
    EXPECT_TRUE(gap == 4 || gap == 5) << k;  // every 0.065 s on the 1/60 s clock
  }
  float highest = 0;
  for (const auto* b : bleeps) {
    EXPECT_GE(b->pitch, 1.0f);
    EXPECT_LE(b->pitch, 1.5f + 1e-4f);
    highest = std::max(highest, b->pitch);
  }
  EXPECT_GT(highest, 1.45f);  // the fill reached the top
}

TEST(Cannon, AWrongShotRunsItsTimelineAndTheLettersStay) {
  Range r;
  r.waitOpen();
  r.m.run_seconds(0.6);  // the camera has come home
  MeemCannon_GameManager& g = r.game();
  // Barrel 0 is the wrong one unless it is the right one, and then barrel 1 is. The hold follows
  // from that: 0.2 s leaves the fill at 0, and 0.9 s leaves about 0.63, inside the middle band.
  const int wrong = g.correctIndex == 0 ? 1 : 0;
  const double hold = wrong == 0 ? 0.2 : 0.9;
  // Positions are copied before the shot, so that the end of the test can show that a miss does
  // not deal the letters again.
  std::vector<eng::Vec3> letters;
  for (const auto& h : g.otherLettersAnimation) letters.push_back(h.get()->transform().position());
  r.hold(hold);
  const double lift = r.now() - kFrame;
  eng::Object& fuse = *g.bombFuse.get();
  const eng::Vec2 home = r.monster().transform().position().xy();
  // -1 means not seen yet. The loop stores only the first frame in which each event shows, as
  // seconds after the lift.
  double fuseOff = -1, fired = -1, turned = -1, reset = -1, reopened = -1;
  EXPECT_TRUE(fuse.active_self());
  EXPECT_EQ(r.meter().baseImage.get()->transform().local_scale().x, 0);  // the meter hides
  const float size0 = r.cam().orthographic_size();
  while (r.now() < lift + 6 && reopened < 0) {
    r.m.step();
    const double t = r.now() - lift;
    if (fuseOff < 0 && !fuse.active_self()) fuseOff = t;
    // The body turning Dynamic marks the moment of launch.
    if (fired < 0 && r.monster().get_component<eng::RigidBody>()->body_type() == eng::BodyType::Dynamic) fired = t;
    if (turned < 0 && r.cam().orthographic_size() < size0 - 1e-4f) turned = t;
    if (reset < 0 && !r.m.calls("OnIncorrect").empty()) {
      reset = t;
      EXPECT_NEAR(r.monster().transform().position().x, home.x, 1e-4);  // back in the cannon
    }
    if (reopened < 0 && r.open()) reopened = t;
  }
  // An event shows up only after the step that contains it, so it may read a frame late; the extra
  // half frame absorbs rounding.
  EXPECT_NEAR(fuseOff, 0.75, 1.5 * kFrame);
  EXPECT_NEAR(fired, 1.0, 1.5 * kFrame);
  EXPECT_NEAR(turned, 1.5, 3.5 * kFrame);  // the eased move shows from its second frame
  EXPECT_NEAR(reset, 3.5, 1.5 * kFrame);
  EXPECT_NEAR(reopened, 5.5, 1.5 * kFrame);
  EXPECT_EQ(g.targetsHit, 0);
  EXPECT_TRUE(r.m.calls("CollectToChest").empty());
  EXPECT_TRUE(r.m.calls("ShowEndScreen").empty());
  for (size_t k = 0; k < letters.size(); ++k)
    EXPECT_EQ(g.otherLettersAnimation[k].get()->transform().position(), letters[k]);
  // Checked after the input has reopened: by then each barrel must be ready to react to the next
  // shot.
  for (MeemCannon_Barrel* b : r.m.world().find_all<MeemCannon_Barrel>()) EXPECT_FALSE(b->playedAnimation);
}

TEST(Cannon, TheFirstRightShotEndsTheScreenAndInputStaysClosed) {
  Range r;
  r.waitOpen();
  const int right = r.game().correctIndex;
  r.hold(right == 0 ? 0.2 : right == 1 ? 0.9 : 1.15);
  const double lift = r.now() - kFrame;
  EXPECT_EQ(r.game().targetsHit, 1);  // counted at the lift
  ASSERT_TRUE(r.m.run_until("ShowEndScreen", 5));
  const auto end = r.m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  // The win is announced at the same 3.5 s after the lift at which a miss reports OnIncorrect,
  // although the hit itself was counted at the lift.
  EXPECT_NEAR(r.m.since_load(end[0]) - lift, 3.5, 1.5 * kFrame);
  EXPECT_TRUE(support::shows_end_screen(end[0].args, {.playEndingSfx = true, .playSpeedEnding = true}));
  const auto trail = r.m.calls("CollectToChest");
  ASSERT_EQ(trail.size(), 1u);
  EXPECT_EQ(trail[0].args["duration"], 1.5f);
  EXPECT_NEAR(trail[0].args["x"].get<double>(), r.game().availableTargetsPosition[static_cast<size_t>(right)].x, 0.8);
  EXPECT_TRUE(MeemCannon_GameManager::gameEnded);
  // Within the 0.6 s before the next screen loads: a further charge shows no meter and fires nothing.
  r.hold(0.3);
  EXPECT_FALSE(r.open());
  EXPECT_EQ(r.meter().baseImage.get()->transform().local_scale().x, 0);
  EXPECT_EQ(r.game().targetsHit, 1);
  r.m.run_seconds(4);
  EXPECT_EQ(r.m.calls("ShowEndScreen").size(), 1u);
}

TEST(Cannon, APressMadeWhileClosedAndLiftedAfterItOpensFiresWithTheOldFill) {
  Range r;
  r.game().correctTargetToWin = 99;
  r.waitOpen();
  r.hold(1.15);  // a high charge: barrel 2
  const float left = r.meter().Fill();
  ASSERT_EQ(Meter::TargetOfFill(left), 2);
  // Five seconds is past the reset at 3.5 s but before the reopening at 5.5 s, so the next press
  // falls while the input is closed.
  r.m.run_seconds(5.0);  // the input is still closed
  ASSERT_FALSE(r.open());
  r.m.app().pointer_down({960, 540});
  r.waitOpen();
  r.m.app().pointer_up();  // lifted in the first frame the input is open
  r.m.step();
  EXPECT_FALSE(r.open());
  // Exact equality is meant: a press begun while closed must not restart the charge, so the fill
  // of about 0.88 from the first hold is still there and picks barrel 2 again.
  EXPECT_EQ(r.meter().Fill(), left);
  r.m.run_seconds(3.4);
  EXPECT_EQ(r.landedIn(), 2);
}

TEST(Cannon, ARightShotBeforeTheWinDealsTheLettersAgain) {
  Range r;
  // With two hits needed, one right shot leaves the game running and leads to a new deal.
  r.game().correctTargetToWin = 2;
  r.waitOpen();
  // Read before the shot because the deal may change correctIndex. The checks after it read the
  // index afresh.
  const int right = r.game().correctIndex;
  r.hold(right == 0 ? 0.2 : right == 1 ? 0.9 : 1.15);
  r.m.run_seconds(5.5);
  ASSERT_TRUE(r.open());
  EXPECT_TRUE(r.m.calls("ShowEndScreen").empty());
  // Three distinct places, meem's the one correctIndex names.
  MeemCannon_GameManager& g = r.game();
  const float x = g.correctLetterAnimation.get()->transform().position().x;
  EXPECT_NEAR(x, g.letterPositionsPreset[static_cast<size_t>(g.correctIndex)].x, 1e-4);
  // Collects the preset place each letter stands on. Two letters sharing a place, or one standing
  // off the presets, would leave fewer than three entries.
  std::set<int> places;
  for (const auto& h : g.otherLettersAnimation)
    for (int k = 0; k < 3; ++k)
      if (std::fabs(h.get()->transform().position().x - g.letterPositionsPreset[static_cast<size_t>(k)].x) < 1e-4) places.insert(k);
  places.insert(g.correctIndex);
  EXPECT_EQ(places.size(), 3u);
}

TEST(Cannon, FirstVisitInstructionAndASkipThatOpensOnceAtTheFramesEnd) {
  {
    // The inner scope destroys this game before the second one loads, so the full instruction and
    // the skipped one run apart.
    Range r(true);
    ASSERT_TRUE(r.m.run_until("PlayMonsterInstruction", 5));
    const auto in = r.m.calls("PlayMonsterInstruction");
    EXPECT_NEAR(r.m.since_load(in[0]), 3.1, 2 * kFrame);
    EXPECT_EQ(in[0].args["popInSpeed"], 0.65f);
    const double length = r.game().tutorialAudio->length();
    EXPECT_NEAR(in[0].args["talkingDuration"].get<double>(), length, 1e-4);
    ASSERT_TRUE(r.m.run_until("SetScreenSeen", 2));
    // The screen counts as seen 0.65 s after the instruction starts at 3.1 s, matching popInSpeed.
    // The input opens only after the clip's length and another 0.65 s.
    EXPECT_NEAR(r.m.since_load(r.m.calls("SetScreenSeen")[0]), 3.75, 2 * kFrame);
    EXPECT_FALSE(r.open());
    r.waitOpen();
    EXPECT_NEAR(r.now(), 3.75 + length + 0.65, 2 * kFrame);
  }
  Range r(true);
  r.game().correctTargetToWin = 99;
  ASSERT_TRUE(r.m.run_until("SetScreenSeen", 5));
  // Start of the instruction's own wait, which goes on running after the skip; its end is worked
  // out from here.
  const double seen = r.now();
  r.game().Instance_OnTutorialSkipped();
  EXPECT_FALSE(r.open());  // opened after all updates of the frame
  r.m.step();
  EXPECT_TRUE(r.open());
  // Two shots in a row keep one under way when the instruction's own wait ends: it opens nothing.
  r.hold(0.2);
  r.waitOpen();
  r.hold(0.2);
  const double end = seen + r.game().tutorialAudio->length() + 0.65;
  // The second shot must be lifted before that wait ends. As a shot keeps the input closed for 5.5
  // s, it then spans the moment checked below.
  ASSERT_LT(r.now(), end);
  while (r.now() < end + 0.1) r.m.step();
  EXPECT_FALSE(r.open());
}

TEST(Cannon, EveryBarrelReactsOnceUntilTheBarrelsAreReset) {
  Range r;
  r.waitOpen();
  MeemCannon_GameManager& g = r.game();
  eng::ClipAnimation& spin = *g.spriteAnimation.get();
  for (MeemCannon_Barrel* b : r.m.world().find_all<MeemCannon_Barrel>()) {
    SCOPED_TRACE(b->object()->name());
    eng::ContactInfo c;
    // The clip is started first so that its stopping can be seen. Calling on_trigger_enter
    // directly tests the reaction without a flight.
    spin.play();
    b->on_trigger_enter(c);
    EXPECT_TRUE(b->playedAnimation);
    EXPECT_TRUE(b->colliderToEnableOnTrigger.get()->enabled());
    EXPECT_FALSE(spin.is_playing());
    spin.play();
    b->on_trigger_enter(c);
    EXPECT_TRUE(spin.is_playing());  // reacted already
    // Reset re-arms the barrel and switches its extra collider off again.
    b->Reset();
    EXPECT_FALSE(b->playedAnimation);
    EXPECT_FALSE(b->colliderToEnableOnTrigger.get()->enabled());
  }
}

TEST(CannonFaults, WithoutItsMeterLauncherAndCameraMoverTheGameLogsAndStaysInert) {
  puzzle_fixture::Builder b;
  lesson_fixture::camera(b);
  const int m = b.obj("GameManager", 0);
  b.comp(m, "AudioSource");
  b.comp(m, "MeemCannon_GameManager");
  puzzle_fixture::Game g(false, ActiveLetter::meem);
  g.open("Cannon", b.text());
  for (const char* e : {"PowerMeter script not found!", "MonsterTrajectory script not found!", "cameraController script not found!"})
    EXPECT_EQ(g.t.log().count(e), 1) << e;
  g.to(8);
  EXPECT_TRUE(MeemCannon_GameManager::shootingInProgress);
  g.t.pointer_down({960, 540});
  // Half a second of holding outlasts the meter's 0.25 s wait, so in a complete game this would be
  // a real charge.
  g.t.step(30);
  g.t.pointer_up();
  // Five seconds outlasts the 3.5 s after which a shot reports a hit or a miss, so empty call
  // lists mean that none was fired.
  g.t.step(60 * 5);
  EXPECT_TRUE(g.calls("ShowEndScreen").empty());
  EXPECT_TRUE(g.calls("OnIncorrect").empty());
}
