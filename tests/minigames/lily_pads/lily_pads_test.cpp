// The lily pads game on dal's real scene (Island1_Game2), through the minigame harness: the tap lock,
// the glide and the pond's shift, the depth scaling, the frog's hop, the letter check, the win and
// the visit after it, and the mends (the bob of a shifted pad, the new pads' band, short lists).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/GlobalManager.h"
#include "framework/ui/UIMonsterController.h"
#include "minigames/kits/catch/GameManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/puzzle/lily_pads/FrogControllerr.h"
#include "minigames/puzzle/lily_pads/Lilies.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"
#include "tests/minigames/kits/kit_fixture.h"

using namespace minigame_harness;
using kit_fixture::Kit;

namespace {

// One frame at 60 a second. Tests of a deadline run to a frame or so before it, check that nothing
// has changed yet, then step across it.
constexpr double kFrame = 1.0 / 60;
// Where a tapped pad comes to rest under the frog. The other pads move by the same vector, so a
// pad's new place is its old place minus (tapped pad - kSpot).
const eng::Vec3 kSpot{0.0f, -1.45f, 0.0f};
// The content's pads: the two new pads drawn at (-2.6, 4.2) and (1.1, 4.2) from the frog's mark.
constexpr eng::Vec2 kSpawn[] = {{-2.6f, 4.2f}, {1.1f, 4.2f}};

// Distance in the plane of the pond; z is left out, so a difference in depth between two pads
// never fails a check.
float dist(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Owns one running game and finds its parts afresh on each call, as taps add pads and move the old
// ones. The lock flags it works against are static members of Selectliliess and outlive a Pond, so
// two Ponds in one test are kept in separate scopes.
struct Pond {
  std::unique_ptr<Minigame> m;
  explicit Pond(bool first_visit = false)
      : m(std::make_unique<Minigame>(Options{.scene = "Island1_Game2", .letter = "dal", .first_visit = first_visit})) {
    // Two frames are run before a test looks at anything; on a repeat visit the pads already
    // accept a tap by then.
    m->step(2);
  }
  eng::World& world() { return m->world(); }
  std::vector<MoveLilie*> pads() { return world().find_all<MoveLilie>(); }
  // Returns the closest pad however far away it is, and null only when the pond has none. On a tie
  // the earlier pad stays. The coordinates must suit the pond as it lies at that moment: after a
  // tap every old pad has moved.
  MoveLilie* pad_near(float x, float y) {
    MoveLilie* best = nullptr;
    for (MoveLilie* p : pads())
      if (!best || dist(p->transform().position(), {x, y, 0}) < dist(best->transform().position(), {x, y, 0})) best = p;
    return best;
  }
  // Null for a bare pad, which is normal: of the two pads a tap makes, only one carries a letter.
  static AnswerType* letter(MoveLilie* pad) { return pad->object()->get_component_in_children<AnswerType>(); }
  // Calls the click handler directly, without a pointer or a hit test, so a tap that does nothing
  // was refused by the game's own lock and not by a missed press.
  static void tap(MoveLilie* pad) { pad->object()->get_component<Selectliliess>()->OnClicked(); }
  GameManager& gm() { return *GameManager::Ins.get(); }
  FrogControllerr& frog() { return *world().find_first<FrogControllerr>(); }
  // Needs the frog's animation player to exist, so the test that destroys the player checks the
  // hop by position instead.
  std::string pose() { return frog().object()->get_component_in_children<eng::VectorAnimationPlayer>()->sequence_name(); }
  // The right-letter pad of the opening pond, and its wrong-letter pad.
  MoveLilie* right_pad() { return pad_near(-2.2f, 3.2f); }
  MoveLilie* wrong_pad() { return pad_near(2.0f, 3.6f); }
  // Seconds since the scene was loaded, the same scale as since_load(), so the two can be
  // subtracted.
  double now() const { return eng::Time::now_d() - m->loaded_time(); }
};

}  // namespace

// Follows one tap through its whole second: the lock closes at once, the glide is over by 0.5 s,
// and the lock opens at 1 s.
TEST(LilyPads, ATapLocksForOneSecondGlidesThePadToTheFrogAndShiftsThePond) {
  Pond p;
  ASSERT_TRUE(Selectliliess::AllowMove);
  MoveLilie* tapped = p.right_pad();
  std::vector<MoveLilie*> old = p.pads();
  std::vector<eng::Vec3> before;
  for (MoveLilie* pad : old) before.push_back(pad->transform().position());
  // The shift must be worked out before the tap, while the pad is still in its old place. For a
  // pad at (-2.2, 3.2) it is (-2.2, 4.65), which takes a pad at (2.0, 3.6) to (4.2, -1.05).
  const eng::Vec3 s = tapped->transform().position() - kSpot;
  Pond::tap(tapped);
  EXPECT_FALSE(Selectliliess::AllowMove);
  EXPECT_EQ(p.pose(), "Jump animation");  // the pad lay to the frog's left
  Pond::tap(p.wrong_pad());               // locked: nothing happens
  p.m->run_seconds(0.5);
  EXPECT_LT(dist(tapped->transform().position(), kSpot), 1e-3f);
  for (size_t k = 0; k < old.size(); ++k) {
    if (old[k] == tapped) continue;
    EXPECT_LT(dist(old[k]->transform().position(), before[k] - s), 1e-3f) << old[k]->object()->name();
  }
  const std::vector<MoveLilie*> now = p.pads();
  ASSERT_EQ(now.size(), old.size() + 2);  // one tap's pair, the locked tap made none
  int lettered = 0;
  // Relies on find_all listing new pads after the old ones, so the entries from old.size() on are
  // the pair this tap made.
  for (size_t k = old.size(); k < now.size(); ++k) lettered += Pond::letter(now[k]) != nullptr;
  EXPECT_EQ(lettered, 1);
  // With the 0.5 s already run this stops three frames short of one second; the next three steps
  // reach it.
  p.m->run_seconds(0.5 - 3 * kFrame);
  EXPECT_FALSE(Selectliliess::AllowMove);
  p.m->step(3);
  EXPECT_TRUE(Selectliliess::AllowMove);
}

TEST(LilyPads, PadsShrinkWithHeightAndVanishWithTheirLetterPastTheTop) {
  Pond p;
  MoveLilie* pad = p.pad_near(3.0f, -0.2f);
  // The scene's range: full size at from1, half way to nothing at the middle, larger below from1.
  const float lo = pad->from1, hi = pad->from2, full = pad->OriganelScale;
  ASSERT_LT(lo, hi);
  ASSERT_GT(full, 0);
  struct Case {
    // The expected scale is full * offset * (from2 - y) / (from2 - from1). Midway that gives half.
    // A quarter of the range below from1 it gives 1.25, so the factor is not capped at 1.
    float y, offset, scale;
  } cases[] = {{lo, 1, full}, {lo, 2, 2 * full}, {(lo + hi) / 2, 1, full / 2}, {lo - (hi - lo) / 4, 1, full * 1.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    pad->OffsetScale = c.offset;
    pad->transform().set_position({3.0f, c.y, 0});
    // The pad takes its scale from its height during a frame, so a step must follow the change of
    // position before the scale is read.
    p.m->step();
    EXPECT_NEAR(pad->transform().local_scale().x, c.scale, 1e-3);
    EXPECT_NEAR(pad->transform().local_scale().z, c.scale, 1e-3);
  }
  MoveLilie* lettered = p.right_pad();
  AnswerType* letter = Pond::letter(lettered);
  // At from2 the scale would reach zero. There the pad is switched off as a whole, and its letter
  // goes with it because it is a child of the pad.
  lettered->transform().set_position({-3.0f, hi, 0});
  p.m->step();
  EXPECT_FALSE(lettered->object()->active_self());
  EXPECT_FALSE(letter->object()->active_in_hierarchy());
}

TEST(LilyPads, TheHopPicksTheSideOfThePadAndLandsHalfASecondLater) {
  Pond p;
  FrogControllerr& frog = p.frog();
  eng::Object* ripples = frog.Ripples.get();
  const eng::Vec3 home = frog.transform().position();
  // The sign of x picks the pose: negative gives the right-hand jump, positive the other, and zero
  // keeps the front pose while the frog still hops. The direction runs from the pad towards the
  // frog, so a pad on the left gives a positive x.
  struct Case {
    float x;
    const char* pose;
  } cases[] = {{-1, "Jump animation Right"}, {1, "Jump animation"}, {0, "Idle Front"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    frog.JumpDirection = {c.x, 1, 0};
    frog.Jump();
    p.m->step();
    EXPECT_EQ(p.pose(), c.pose);
    EXPECT_TRUE(frog.IsJump);
    EXPECT_FALSE(ripples->active_self());
    EXPECT_GT(frog.transform().position().y, home.y);
    // Chosen so that the second call would show another pose if it were obeyed: -1 becomes 0, 1
    // becomes -2 and 0 becomes -1.
    frog.JumpDirection = {-c.x - 1, 1, 0};
    frog.Jump();  // a hop is under way: ignored
    p.m->step();
    EXPECT_EQ(p.pose(), c.pose);
    p.m->run_seconds(0.5);
    EXPECT_EQ(p.pose(), "Idle Front");
    EXPECT_FALSE(frog.IsJump);
    EXPECT_TRUE(ripples->active_self());
    EXPECT_LT(dist(frog.transform().position(), home), 1e-3f);
  }
}

TEST(LilyPads, AFrogWithoutAClipStillHopsAndSaysSoOnce) {
  Pond p;
  FrogControllerr& frog = p.frog();
  // Removes the object that holds the animation player; the frame after it lets the removal take
  // effect before the first hop.
  p.world().destroy(frog.object()->get_component_in_children<eng::VectorAnimationPlayer>()->object());
  p.m->step();
  const float home = frog.transform().position().y;
  for (int hop = 0; hop < 2; ++hop) {
    frog.JumpDirection = {1, 1, 0};
    frog.Jump();
    p.m->step(5);
    EXPECT_TRUE(frog.IsJump);
    EXPECT_GT(frog.transform().position().y, home);
    p.m->run_seconds(0.5);
    EXPECT_FALSE(frog.IsJump);
  }
  // Two hops were made, so a count of one shows that the message is not repeated on each hop.
  EXPECT_EQ(p.m->app().log().count("FrogControllerr: no vector animation on the frog"), 1);
}

TEST(LilyPads, ARightLetterAtTheFrogCountsAWrongOneBurstsAndShakes) {
  Pond p;
  // Looked up before the first tap, because that tap shifts the pond and the opening coordinates
  // would then find another pad.
  MoveLilie* wrong_pad = p.wrong_pad();
  AnswerType* right = Pond::letter(p.right_pad());
  // The letter is destroyed during the test. The handle then reads as null, where the raw pointer
  // could no longer be used.
  eng::Handle<eng::Object> right_obj(right->object());
  Pond::tap(p.right_pad());
  ASSERT_TRUE(p.m->run_until("CollectToChest", 1.0));
  const HubCall chest = p.m->calls("CollectToChest")[0];
  EXPECT_NEAR(chest.args["duration"].get<double>(), 2.35, 1e-6);
  EXPECT_NEAR(chest.args["x"].get<double>(), 0, 1e-4);
  EXPECT_NEAR(chest.args["y"].get<double>(), -1.45, 1e-4);
  EXPECT_EQ(p.gm().Score, 1);
  // The picture is hidden at once, but the object lives on for 1.5 s after the count, which the
  // next four lines bracket to within a few frames.
  EXPECT_FALSE(right->object()->get_component<eng::SpriteRenderer>()->enabled());
  p.m->run_seconds(1.5 - 2 * kFrame);
  EXPECT_TRUE(right_obj.get());
  p.m->step(3);
  EXPECT_FALSE(right_obj.get());

  p.m->run_seconds(0.5);  // the lock is open again
  AnswerType* wrong = Pond::letter(wrong_pad);
  ASSERT_TRUE(wrong && wrong->GetAnswerType() == TypeAnswer::False);
  eng::Handle<eng::Object> wrong_obj(wrong->object());
  Pond::tap(wrong_pad);
  ASSERT_TRUE(p.m->run_until("OnIncorrect", 1.0));
  EXPECT_EQ(p.m->calls("OnIncorrect")[0].args["damage"], 1);
  // The shake does not start with the wrong answer but 0.18 s after it, so it is checked on both
  // sides of that delay.
  EXPECT_FALSE(CameraShake::Ins->shaking());
  p.m->run_seconds(0.18 + kFrame);
  EXPECT_TRUE(CameraShake::Ins->shaking());
  // The 0.18 s and one frame already run count too: this ends two frames before 1.68 s after
  // OnIncorrect, and the three steps below pass it.
  p.m->run_seconds(1.5 - 3 * kFrame);
  EXPECT_TRUE(wrong_obj.get());
  p.m->step(3);
  EXPECT_FALSE(wrong_obj.get());
  EXPECT_EQ(p.gm().Score, 1);
  EXPECT_EQ(p.m->calls("CollectToChest").size(), 1u);
}

TEST(LilyPads, AFirstVisitLocksThePadsUntilTheInstructionEndsOrIsSkipped) {
  {
    Pond p(true);
    auto* lilies = AllLilies::ins.get();
    ASSERT_TRUE(lilies && lilies->audioClip);
    // On a first visit the pads open 0.3 s before the end of the instruction clip, counted from
    // the load of the scene.
    const double open = lilies->audioClip->length() - 0.3;
    MoveLilie* pad = p.right_pad();
    const eng::Vec3 at = pad->transform().position();
    Pond::tap(pad);
    p.m->run_seconds(0.6);
    EXPECT_LT(dist(pad->transform().position(), at), 1e-4f);  // locked: no glide
    p.m->run_seconds(open - p.now() - kFrame);
    EXPECT_FALSE(Selectliliess::AllowMove);
    // Asked for on the game's first frame, the call lands on the first frame at or after its time:
    // within two frames of `open`, wherever the clip's length falls between frames.
    p.m->step(3);
    EXPECT_TRUE(Selectliliess::AllowMove);
  }
  // The first Pond ended with its block, so this one starts a fresh first visit, and this time the
  // instruction is cut short.
  Pond p(true);
  p.m->run_seconds(2.0);  // the monster speaks
  auto* lilies = AllLilies::ins.get();
  ASSERT_TRUE(lilies->is_invoking("AllowMove"));
  UIMonsterController* monster = GlobalManager::Instance()->GetMonsterController();
  monster->OnClicked();
  p.m->step(3);
  monster->OnClicked();
  EXPECT_TRUE(Selectliliess::AllowMove);
  // The skip must also cancel the pending call; otherwise it would fire later and open the lock at
  // a moment when a tap or a win holds it shut.
  EXPECT_FALSE(lilies->is_invoking("AllowMove"));
  MoveLilie* pad = p.right_pad();
  Pond::tap(pad);
  p.m->run_seconds(0.5);
  EXPECT_LT(dist(pad->transform().position(), kSpot), 1e-3f);
}

TEST(LilyPads, TheWinLocksHidesTheLettersAndReopensFiveSecondsLater) {
  Pond p;
  // One short of the winning score: the next right letter makes it 12.
  p.gm().Score = 11;
  Pond::tap(p.right_pad());
  ASSERT_TRUE(p.m->run_until("CollectToChest", 1.0));
  const double won = p.now();
  EXPECT_TRUE(Selectliliess::FinishedGame);
  EXPECT_FALSE(Selectliliess::AllowMove);
  EXPECT_FALSE(p.frog().AllowMove);
  // Longer than the one-second lock of a normal tap, so the refusal below can only come from the
  // win.
  p.m->run_seconds(1.1);
  MoveLilie* pad = p.pad_near(4.2f, -1.05f);  // the wrong letter's pad, shifted
  const eng::Vec3 at = pad->transform().position();
  Pond::tap(pad);
  // Forty frames are about 0.67 s, more than the 0.5 s a glide takes, so a pad that had been let
  // go would be seen to move.
  p.m->step(40);
  EXPECT_LT(dist(pad->transform().position(), at), 1e-4f);
  for (MoveLilie* q : p.pads()) {
    // The search includes inactive objects, since the letters are expected to be switched off. A
    // null result is a bare pad.
    AnswerType* a = q->object()->get_component_in_children<AnswerType>(true);
    EXPECT_TRUE(!a || !a->object()->active_self());
  }
  ASSERT_TRUE(p.m->run_until("ShowEndScreen", 1.5));
  const HubCall end = p.m->calls("ShowEndScreen")[0];
  EXPECT_NEAR(p.m->since_load(end) - won, 2.0, kFrame + 1e-6);
  EXPECT_TRUE(support::shows_end_screen(end.args, {.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true}));
  // Runs to one frame before five seconds after the win, whatever time the checks above have used.
  p.m->run_seconds(5.0 - (p.now() - won) - kFrame);
  EXPECT_TRUE(Selectliliess::FinishedGame);
  p.m->step(2);
  EXPECT_TRUE(Selectliliess::AllowMove);
  EXPECT_FALSE(Selectliliess::FinishedGame);
  EXPECT_EQ(p.m->calls("ShowEndScreen").size(), 1u);
}

TEST(LilyPads, LeavingSoonAfterAWinLeavesTheNextVisitPlayable) {
  {
    Pond p;
    p.gm().Score = 11;
    Pond::tap(p.right_pad());
    ASSERT_TRUE(p.m->run_until("CollectToChest", 1.0));
    // Leaves one second after the win, well before the five seconds at which the flags are reset,
    // so the next scene starts with FinishedGame still true.
    p.m->run_seconds(1.0);
    ASSERT_TRUE(Selectliliess::FinishedGame);
  }
  Minigame m({.scene = "Island1_Game2", .letter = "dal"});
  m.step();
  EXPECT_FALSE(Selectliliess::FinishedGame);
  EXPECT_TRUE(Selectliliess::AllowMove);
  auto* lilies = AllLilies::ins.get();
  ASSERT_TRUE(lilies);
  // The static slot must point at the new scene's registry and not at the one that went away with
  // the first pond.
  EXPECT_EQ(lilies, m.world().find_first<AllLilies>());
  MoveLilie* pad = m.world().find_first<MoveLilie>();
  pad->object()->get_component<Selectliliess>()->OnClicked();
  EXPECT_FALSE(Selectliliess::AllowMove);
  m.run_seconds(0.5);
  EXPECT_LT(dist(pad->transform().position(), kSpot), 1e-3f);
}

TEST(LilyPads, AShiftedPadStopsBobbingWhereTheShiftTakesIt) {
  Pond p;
  MoveLilie* first = p.right_pad();
  Pond::tap(first);
  p.m->run_seconds(1.1);  // bobbing since 0.5 s, for 2 s
  MoveLilie* next = p.pad_near(3.0f, -0.2f);
  const eng::Vec3 s = next->transform().position() - kSpot;
  Pond::tap(next);
  p.m->run_seconds(2.0);  // past the end the bob would have had
  // The first pad lay at kSpot and the second tap shifts it by -s. A bob still running towards its
  // old height would pull it off this point.
  EXPECT_LT(dist(first->transform().position(), kSpot - s), 1e-3f);
}

TEST(LilyPads, NewPadsComeUpInOneBandAheadOfTheFrogWhereverTheTappedPadLay) {
  // Three very different heights, 3.2, -1.3 and 3.6: the band of the new pads must not depend on
  // how far the pond was shifted.
  const eng::Vec2 taps[] = {{-2.2f, 3.2f}, {-3.8f, -1.3f}, {2.0f, 3.6f}};
  for (eng::Vec2 at : taps) {
    SCOPED_TRACE(at.y);
    Pond p;
    const std::vector<MoveLilie*> old = p.pads();
    Pond::tap(p.pad_near(at.x, at.y));
    p.m->run_seconds(0.5);
    std::vector<MoveLilie*> made;
    for (MoveLilie* q : p.pads())
      if (std::find(old.begin(), old.end(), q) == old.end()) made.push_back(q);
    ASSERT_EQ(made.size(), 2u);
    // The pads are paired with kSpawn in the order they were made. The first must lie in x -2.6 to
    // -1.1, the second in 1.1 to 2.6, both in y 2.75 to 4.25.
    for (size_t k = 0; k < made.size(); ++k) {
      const eng::Vec3 q = made[k]->transform().position();
      EXPECT_GE(q.y, kSpawn[k].y - 1.45f - 1e-3f);
      EXPECT_LE(q.y, kSpawn[k].y + 1.5f - 1.45f + 1e-3f);
      const float x0 = kSpawn[k].x;
      EXPECT_GE(q.x, x0 - 1e-3f);
      EXPECT_LE(q.x, x0 + 1.5f + 1e-3f);
    }
  }
}

TEST(LilyPads, ShortSpawnerListsMakeWhatTheyCanAndSayItOnce) {
  struct Case {
    int points, lilies, letters;
    // Pads expected from each tap, not from both together; the warning is expected once over the
    // two taps.
    size_t made;
    bool lettered;
    const char* warning;
  } cases[] = {
      {1, 2, 6, 1, true, "SpawnLilies: fewer than two SpawnPoints; a pad is made at each one there is"},
      {0, 2, 6, 0, false, "SpawnLilies: fewer than two SpawnPoints; a pad is made at each one there is"},
      {2, 0, 6, 0, false, "SpawnLilies: no pad templates in Lilies; no pads are made"},
      {2, 2, 0, 2, false, "SpawnLilies: no letter templates in Letter; pads come bare"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    Pond p;
    SpawnLilies& s = *SpawnLilies::_Ins.get();
    s.SpawnPoints.resize(static_cast<size_t>(c.points));
    s.Lilies.resize(static_cast<size_t>(c.lilies));
    s.Letter.resize(static_cast<size_t>(c.letters));
    for (int tap = 0; tap < 2; ++tap) {
      const size_t n = p.pads().size();
      Pond::tap(p.pad_near(tap == 0 ? -3.0f : 3.0f, -0.5f));
      p.m->step();
      const std::vector<MoveLilie*> now = p.pads();
      ASSERT_EQ(now.size(), n + c.made);
      bool lettered = false;
      for (size_t k = n; k < now.size(); ++k) lettered = lettered || Pond::letter(now[k]);
      EXPECT_EQ(lettered, c.lettered);
      // Waits out the one-second lock, or the second tap would be refused and make no pads.
      p.m->run_seconds(1.1);
    }
    EXPECT_EQ(p.m->app().log().count(c.warning), 1);
  }
}

TEST(AllLilies, CancelAllowMoveGrantsAtOnceOrClearsWhenFinished) {
  Kit k;
  auto* lilies = k.with<AllLilies>("Lilies");
  EXPECT_EQ(AllLilies::ins.get(), lilies);
  Selectliliess::AllowMove = false;
  Selectliliess::FinishedGame = false;
  lilies->CancelAllowMove();
  EXPECT_TRUE(Selectliliess::AllowMove);
  EXPECT_EQ(AllLilies::ins.get(), lilies);
  Selectliliess::AllowMove = false;
  Selectliliess::FinishedGame = true;
  lilies->CancelAllowMove();
  // When the game is finished the call grants nothing and empties the slot, while in the case
  // above it opens the lock and keeps the slot.
  EXPECT_FALSE(Selectliliess::AllowMove);
  EXPECT_FALSE(AllLilies::ins.get());
  // The flag is static, so it is put back for whatever test runs next in the same process.
  Selectliliess::FinishedGame = false;
}

TEST(AllLilies, ADisabledRegistryLeavesTheSlotToTheNext) {
  Kit k;
  auto* first = k.with<AllLilies>("First");
  // Switching the object off must give up the static slot, so that the next registry can take it.
  first->object()->set_active(false);
  EXPECT_FALSE(AllLilies::ins.get());
  auto* next = k.with<AllLilies>("Next");
  EXPECT_EQ(AllLilies::ins.get(), next);
}
