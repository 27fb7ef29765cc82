// The sled lanes game on gheen's real scene (Island4_Game2), through the minigame harness: clip
// posing and playback, the swipe rule and lane changes, catches, hits, the instruction and the end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/GlobalManager.h"
#include "minigames/runner/sled_lanes/ForwardMotion.h"
#include "minigames/runner/sled_lanes/GheinRunning.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;
using Clip = ForwardMotion_EnvironmentManager::EnvironmentObjectMotionClip;
using Frame = ForwardMotion_EnvironmentManager::EnvironmentObjectFrame;

namespace {

// Tolerances below are given in frames, since a moment can only be seen at the end of the step it
// falls in.
constexpr double kFrame = 1.0 / 60;

// Runs the real scene and gives the tests its components, looked up afresh at each call. The first
// visit is off by default, so that a test of play need not sit through the instruction.
struct Sled {
  Minigame m;
  explicit Sled(bool first_visit = false) : m({.scene = "Island4_Game2", .letter = "gheen", .first_visit = first_visit}) {}
  // Past the game's first frames, with spawning held (the test places what it needs).
  void hold() {
    // The flag is set after these two frames and the audio record is cleared last, so sounds
    // counted later belong to the test and not to the game's start.
    m.step(2);
    GheinRunning_LetterSpawner::stopSpawning = true;
    eng::audio().clear_record();
  }
  GheinRunning_Manager& mgr() { return *m.world().find_first<GheinRunning_Manager>(); }
  GheinRunning_LetterSpawner& spawner() { return *m.world().find_first<GheinRunning_LetterSpawner>(); }
  ForwardMotion_SledController& sled() { return *m.world().find_first<ForwardMotion_SledController>(); }
  // Seconds since the scene was loaded, the same zero that since_load gives for the recorded hub
  // calls, so the two can be compared.
  double now() const { return eng::Time::now_d() - m.loaded_time(); }
  template <class T>
  std::vector<T*> live() {
    // An object marked for destruction can still be found in the world for a while. Leaving it out
    // keeps counts right even straight after a destroy.
    std::vector<T*> out;
    for (T* c : m.world().find_all<T>())
      if (!c->object()->destroy_pending()) out.push_back(c);
    return out;
  }
  // Counts the records since hold() last cleared them that match both the operation and the clip.
  int audio(const std::string& op, const std::string& clip) const {
    int n = 0;
    for (const auto& r : eng::audio().record()) n += r.op == op && r.clip == clip;
    return n;
  }
  // A letter (or obstacle) launched in `lane` as the spawner would.
  GheinRunning_Letter* letter_in(int lane) {
    const int was = GheinRunning_Manager::currentSide;
    // The spawner draws among the two lanes the sled is not in: stand the lane aside for the draw.
    for (int k = 0; k < 64; ++k) {
      // For lane 1 the sled stands at -1, which leaves 0 and 1 to the draw. For lane 0 it stands
      // at either edge in turn. The draw can still land in the other open lane, hence the repeated
      // tries; after 64 of them the result is null, which callers must check.
      GheinRunning_Manager::currentSide = lane == 0 ? (k % 2 ? 1 : -1) : -lane;
      // The count before the call tells whether a letter was made at all; the new one is then
      // taken from the end of the list.
      const size_t before = live<GheinRunning_Letter>().size();
      spawner().SpawnLetter();
      // A letter may bring an obstacle into the sled's lane a second later. Cancelling it keeps
      // the track to what the test placed.
      spawner().cancel_invoke("SpawnObstacle");
      auto all = live<GheinRunning_Letter>();
      GheinRunning_Letter* made = all.size() > before ? all.back() : nullptr;
      if (made && made->letterSide == lane) {
        // The sled's real lane goes back before any frame runs, so the game never plays a frame
        // with the borrowed one.
        GheinRunning_Manager::currentSide = was;
        return made;
      }
      // A letter in the wrong lane is thrown away at once, and live() no longer counts it on the
      // next try.
      if (made) m.world().destroy(made->object());
    }
    GheinRunning_Manager::currentSide = was;
    return nullptr;
  }
};

eng::AnimationCurve linear() { return eng::AnimationCurve::linear(0, 0, 1, 1); }

}  // namespace

TEST(SledLanes, PosingAClipBlendsBetweenKeysByTheEarlierKeysCurve) {
  Sled s;
  s.m.step(2);
  eng::Object* o = s.m.world().create_object("Posed");
  eng::SpriteRenderer* r = o->add_component<eng::SpriteRenderer>();
  Clip clip;
  clip.transform = eng::Handle<eng::Transform>(&o->transform());
  clip.spriteRenderer = eng::Handle<eng::SpriteRenderer>(r);
  // Keys at 0, 2 and 3 with a different curve on the second, so a pose that used the later key's
  // curve, or took the spans as equal, would give other numbers.
  Frame a{0, {0, 0, 0}, {1, 1, 1}, true, linear()};
  Frame b{2, {4, -2, 0}, {3, 3, 1}, false, eng::AnimationCurve::linear(0, 0, 1, 0.5f)};
  Frame c{3, {5, -6, 0}, {1, 1, 1}, false, linear()};
  clip.frames = {a, b, c};
  struct Case {
    float v;
    float x, y, sx;  // the pose expected
    float time;      // what time holds after
    bool mask;
  };
  // For 2.5 the span is b to c, half way through. b's curve turns 0.5 into 0.25, so x is 4 + 0.25
  // * 1 = 4.25, y is -2 - 0.25 * 4 = -3 and the scale is 3 - 0.25 * 2 = 2.5.
  const Case cases[] = {
      {1.0f, 2, -1, 2, 1.0f, true},          // halfway through a-b, a's linear curve
      {2.5f, 4.25f, -3, 2.5f, 2.5f, false},  // b's curve: half the way at the middle is a quarter
      {-1.0f, 0, 0, 1, 0.0f, true},          // before the start: frame 0, time 0
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.v);
    clip.set_playBackTime(k.v);
    EXPECT_NEAR(o->transform().local_position().x, k.x, 1e-4);
    EXPECT_NEAR(o->transform().local_position().y, k.y, 1e-4);
    EXPECT_NEAR(o->transform().local_scale().x, k.sx, 1e-4);
    EXPECT_FLOAT_EQ(clip.time, k.time);
    // The mask flag is not blended: it holds the earlier key's value until the next key is
    // reached, so half way from a to b it is still a's.
    EXPECT_EQ(r->mask_interaction == eng::MaskInteraction::VisibleOutsideMask, k.mask);
  }
  // Past the end: time back to 0 and no pose.
  clip.set_playBackTime(1.0f);
  // The pose at 1.0 is set first because its x of 2 is neither the first key's 0 nor the last
  // key's 5. Finding 2 afterwards shows that the object was left where it was.
  clip.set_playBackTime(9.0f);
  EXPECT_FLOAT_EQ(clip.time, 0.0f);
  EXPECT_NEAR(o->transform().local_position().x, 2, 1e-4);
}

TEST(SledLanes, AClipPlaysOnceAtSixTenthsOfRealTimeAndComesBackToItsFirstPose) {
  Sled s;
  s.hold();
  GheinRunning_Letter* l = s.letter_in(1);
  ASSERT_NE(l, nullptr);
  ForwardMotion_EnvironmentObject& motion = *l->motionController.get();
  // Without this the letter would be judged at its hit time and removed before its clip could
  // reach the end.
  l->disableChecks = true;
  const float length = motion.duration;
  ASSERT_NEAR(length, 4.0f, 1e-4);  // our letter clips: 3.1 to the deer, 0.9 more to leave the screen
  EXPECT_TRUE(motion.playing);
  motion.PlayAnimation();  // ignored while playing
  const double start = s.now() - kFrame;
  double ended = -1;
  // The bound of 8 s is longer than the expected 6.67 s. If the clip never ends, ended stays -1
  // and the comparison below fails instead of the loop running on.
  for (int f = 0; f < 60 * 8 && ended < 0; ++f) {
    s.m.step();
    if (!motion.playing) ended = s.now();
  }
  // 4 clip seconds at 0.6 of real time take 4 / 0.6 = 6.67 s.
  EXPECT_NEAR(ended - start, length / 0.6, 2 * kFrame);
  EXPECT_FLOAT_EQ(motion.motionClip.time, 0.0f);
  EXPECT_NEAR(l->transform().local_position().y, motion.motionClip.frames[0].position.y, 1e-4);
}

TEST(SledLanes, ALaneChangeMovesTheDeerThenTheSledAndIsRefusedAtTheEdgeAndDuringAGlide) {
  Sled s;
  s.hold();
  ForwardMotion_SledController& c = s.sled();
  eng::Transform& deer = *c.deer.get();
  eng::Transform& sled = *c.sledMoving.get();
  const float x0 = deer.local_position().x;
  c.LeftSwipe();
  // The lane that catches and hits are judged by changes with the swipe itself, before the deer
  // has moved.
  EXPECT_EQ(GheinRunning_Manager::currentSide, -1);  // at once
  EXPECT_EQ(s.audio("one_shot", "Swipe"), 1);
  c.LeftSwipe();  // during the glide: refused, not queued
  c.RightSwipe();
  s.m.step();
  EXPECT_EQ(GheinRunning_Manager::currentSide, -1);
  EXPECT_EQ(sled.local_position().x, x0);  // the sled starts a frame later
  double reached = -1;
  for (int f = 0; f < 60 && reached < 0; ++f) {
    s.m.step();
    // One lane is 3.5 units wide. The deer's arrival is timed on the clock since loading, so the
    // two frames of hold() are part of the window checked below.
    if (std::fabs(deer.local_position().x - (x0 - 3.5f)) < 1e-3f) reached = s.now();
  }
  EXPECT_GE(reached, 0.28);
  EXPECT_LE(reached, 0.36);
  // The sled set off later than the deer, so it needs a little longer to arrive and to free the
  // controller for the next swipe.
  s.m.run_seconds(0.2);
  EXPECT_NEAR(sled.local_position().x, x0 - 3.5f, 1e-3f);
  EXPECT_FALSE(c.slideInAction);
  c.LeftSwipe();  // already in the left lane
  EXPECT_EQ(GheinRunning_Manager::currentSide, -1);
  EXPECT_FALSE(c.slideInAction);
  // Still one sound: neither the swipes refused during the glide nor the one at the edge played
  // it.
  EXPECT_EQ(s.audio("one_shot", "Swipe"), 1);
}

TEST(SledLanes, TheSwipeRule) {
  // Moves of the finger from the screen centre, in pixels (y up), held until the next line.
  struct Case {
    const char* what;
    std::vector<std::pair<float, float>> moves;
    int lane;  // the lane after it
  };
  // A sideways swipe counts when the finger is more than 50 px from where it was pressed along x
  // and not beyond that along y. In the last case the finger is 80 px down at first, then at 60
  // left and 30 down, which passes.
  const Case cases[] = {
      {"exactly the threshold sideways does nothing", {{-50, 0}}, 0},
      {"51 px left moves at once, before the release", {{-51, 49}}, -1},
      {"right", {{51, -49}}, 1},
      {"diagonal beyond both does nothing", {{-80, -80}}, 0},
      {"upward ends the measurement: sideways after it does nothing", {{0, 60}, {-120, 60}}, 0},
      {"downward keeps measuring until it turns sideways", {{0, -80}, {-60, -30}}, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new game for each case, so that each starts from the middle lane.
    Sled s;
    s.hold();
    std::string lines = "+0 down 960 540\n";
    // Offsets are added to the screen centre, where the finger went down, not to the move before.
    // Each move comes 0.05 s after the line above it.
    for (const auto& [dx, dy] : k.moves) lines += "+0.05 move " + std::to_string(960 + dx) + " " + std::to_string(540 + dy) + "\n";
    ASSERT_TRUE(s.m.play(lines));
    s.m.run_seconds(0.06 * static_cast<double>(k.moves.size()) + 0.05);
    EXPECT_EQ(GheinRunning_Manager::currentSide, k.lane);  // the finger is still down
  }
}

TEST(SledLanes, ALetterInTheSledsLaneIsCaughtAtItsHitTimeAndOneInAnotherLaneGoes) {
  Sled s;
  s.hold();
  GheinRunning_Letter* in = s.letter_in(0);
  GheinRunning_Letter* out = s.letter_in(1);
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  // Handles turn null when their object is destroyed, which the loop waits for; the plain pointers
  // would be left dangling.
  eng::Handle<eng::Object> caught(in->object()), missed(out->object());
  const double spawned = s.now();
  double at = -1;
  eng::Vec3 where{};
  for (int f = 0; f < 60 * 7 && at < 0; ++f) {
    // The place is noted before each step, because the letter is already gone after the step that
    // catches it. The trail must start from there.
    if (caught.get()) where = caught->transform().position();
    s.m.step();
    if (!caught.get()) at = s.now();
  }
  // The letter reaches the deer at 3.1 clip seconds, and 3.1 / 0.6 = 5.17 s of real time.
  EXPECT_NEAR(at - spawned, 3.1 / 0.6, 2 * kFrame);
  const auto trail = s.m.calls("CollectToChest");
  ASSERT_EQ(trail.size(), 1u);
  EXPECT_NEAR(trail[0].args["duration"].get<double>(), 1.5, 1e-6);
  EXPECT_NEAR(trail[0].args["x"].get<double>(), where.x, 0.1);
  EXPECT_NEAR(trail[0].args["y"].get<double>(), where.y, 0.1);
  EXPECT_EQ(s.audio("one_shot", "Pop"), 1);
  EXPECT_EQ(s.audio("one_shot", "gheen"), 1);
  EXPECT_EQ(s.mgr().lettersCollected, 1);
  // The other lane's letter was judged in the same frame and goes 1 s later, with no hub call.
  ASSERT_TRUE(missed.get());
  // The checks at 0.9 s and 1.05 s after the judgement enclose the removal at 1 s.
  s.m.run_seconds(0.9);
  EXPECT_TRUE(missed.get());
  s.m.run_seconds(0.15);
  EXPECT_FALSE(missed.get());
  EXPECT_EQ(s.m.calls("CollectToChest").size(), 1u);
  EXPECT_TRUE(s.m.calls("OnIncorrect").empty());
}

TEST(SledLanes, LettersComeInAnotherLaneAndAnObstacleFollowsInTheSledsLaneOneSecondLater) {
  Sled s;
  s.hold();
  int letters = 0, obstacles = 0;
  for (int k = 0; k < 60; ++k) {
    // The sled's lane runs through -1, 0 and 1, so the draw is tried from both edges and from the
    // middle.
    GheinRunning_Manager::currentSide = k % 3 - 1;
    s.spawner().SpawnLetter();
    // Read at once, while the call is still waiting; after the second has passed there would be
    // nothing left to see.
    const bool follows = s.spawner().is_invoking("SpawnObstacle");
    auto all = s.live<GheinRunning_Letter>();
    ASSERT_FALSE(all.empty());
    EXPECT_NE(all.back()->letterSide, GheinRunning_Manager::currentSide);
    ++letters;
    for (GheinRunning_Letter* l : all) s.m.world().destroy(l->object());
    // The obstacle must take the lane the sled is in when it is launched. One that kept the lane
    // from the time of the letter would fail the check below.
    GheinRunning_Manager::currentSide = (k + 1) % 3 - 1;  // the sled moves on within the second
    // The extra frame makes sure that the delayed call, due after exactly one second, has run.
    s.m.run_seconds(1.0 + kFrame);
    auto obs = s.live<GheinRunning_Obstacle>();
    EXPECT_EQ(obs.size(), follows ? 1u : 0u);
    if (!obs.empty()) {
      EXPECT_EQ(obs[0]->obstacleSide, GheinRunning_Manager::currentSide);
      ++obstacles;
      s.m.world().destroy(obs[0]->object());
    }
    s.m.step();
  }
  // With even odds 60 letters bring 30 obstacles on average, with a standard deviation of about
  // 3.9. The limits lie nearly four deviations away, so chance alone will hardly ever fail this.
  EXPECT_GT(obstacles, 15);  // about half
  EXPECT_LT(obstacles, 45);
}

TEST(SledLanes, AnObstacleInTheSledsLaneHitsWhileSpawningRunsAndNotOnceItIsHeld) {
  for (bool running : {true, false}) {
    SCOPED_TRACE(running);
    Sled s;
    s.hold();
    GheinRunning_Manager::currentSide = 1;
    s.spawner().SpawnObstacle();
    auto obs = s.live<GheinRunning_Obstacle>();
    ASSERT_EQ(obs.size(), 1u);
    eng::Handle<eng::Object> o(obs[0]->object());
    // Set only after the obstacle is out, so the two cases differ in nothing but whether spawning
    // is held when the obstacle is judged.
    GheinRunning_LetterSpawner::stopSpawning = !running;
    s.spawner().nextSpawn = 1e9f;  // no letters meanwhile
    const double spawned = s.now();
    while (!o->get_component<GheinRunning_Obstacle>()->checkedForCollision && s.now() - spawned < 7) s.m.step();
    // The obstacle is judged at 3.4 / 0.6 = 5.67 s in both cases; only what follows from it
    // differs.
    EXPECT_NEAR(s.now() - spawned, 3.4 / 0.6, 2 * kFrame);
    EXPECT_EQ(s.m.calls("OnHitObstacle").size(), running ? 1u : 0u);
    EXPECT_EQ(s.audio("one_shot", "Bump"), running ? 1 : 0);
    // A copy of the rig's place at the moment of the hit, to tell the shake from rest and to check
    // that the shake ends where it began.
    const eng::Vec3 rig = s.mgr().sledShakeParent->local_position();
    s.m.step(3);
    EXPECT_EQ(s.mgr().sledShakeParent->local_position().x != rig.x, running);  // the shake
    s.m.run_seconds(2.1);
    EXPECT_EQ(o.get() == nullptr, running);  // removed 2 s later; a held one stays
    EXPECT_NEAR(s.mgr().sledShakeParent->local_position().x, rig.x, 1e-4);
  }
}

TEST(SledLanes, TheFifteenthLetterEndsTheGameOnceAndWhatIsStillOutVanishes) {
  Sled s;
  s.hold();
  // One catch from the end, so the next letter is the fifteenth.
  s.mgr().lettersCollected = 14;
  GheinRunning_Letter* last = s.letter_in(0);
  GheinRunning_Letter* other = s.letter_in(1);
  ASSERT_NE(last, nullptr);
  ASSERT_NE(other, nullptr);
  eng::Handle<eng::Object> still(other->object());
  // Sent ahead, so the other is still on the track when the game ends.
  last->motionController->motionClip.set_playBackTime(2.5f);
  // Spawning is opened so that the end can be seen to close it, and the next spawn is put far off
  // so that no new letter joins the two.
  GheinRunning_LetterSpawner::stopSpawning = false;
  s.spawner().nextSpawn = 1e9f;
  ASSERT_TRUE(s.m.run_until("ShowEndScreen", 7));
  const auto end = s.m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(support::shows_end_screen(end[0].args, {.playEndingSfx = true, .showMonster = true}));
  EXPECT_TRUE(GheinRunning_LetterSpawner::stopSpawning);
  int music_stops = 0;
  for (const auto& r : eng::audio().record()) music_stops += r.op == "stop" && r.source.find("Music") != std::string::npos;
  EXPECT_EQ(music_stops, 1);
  ASSERT_TRUE(still.get());
  EXPECT_TRUE(still->get_component<GheinRunning_Letter>()->disableChecks);
  // A further catch, had one been judged, would not end the game again.
  s.mgr().EndGame();
  // The other letter has then been out for about 4.1 s, short of its own judgement at 5.17 s, so
  // it is the end of the game that removed it and not a miss.
  s.m.run_seconds(3.1);
  EXPECT_FALSE(still.get());
  EXPECT_EQ(s.m.calls("ShowEndScreen").size(), 1u);
  EXPECT_EQ(s.m.calls("CollectToChest").size(), 1u);
}

TEST(SledLanes, TheFirstVisitInstructionDemonstratesTheLanesThenOpensSpawning) {
  Sled s(true);
  s.mgr().tutorialAudio = eng::AudioClip::make("Tutorial", 4.0f);  // before the manager's first frame
  std::vector<std::pair<double, int>> lanes;
  double opened = -1;
  int last = 0;
  for (int f = 0; f < 60 * 7; ++f) {
    s.m.step();
    // Each change is stored with its time, and last is updated within the same call, so a lane
    // that stays the same adds no entry.
    if (GheinRunning_Manager::currentSide != last) lanes.emplace_back(s.now(), last = GheinRunning_Manager::currentSide);
    if (opened < 0 && !GheinRunning_LetterSpawner::stopSpawning) opened = s.now();
  }
  const auto talk = s.m.calls("PlayMonsterInstruction");
  ASSERT_FALSE(talk.empty());
  EXPECT_NEAR(s.m.since_load(talk[0]), 0.5, 3 * kFrame);
  EXPECT_NEAR(talk[0].args["talkingDuration"].get<double>(), 4.0, 1e-6);
  const auto seen = s.m.calls("SetScreenSeen");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(s.m.since_load(seen[0]), 1.15, 3 * kFrame);
  // Right, Left, Left, Right half a second apart from 1.65 s: 0 -> 1 -> 0 -> -1 -> 0.
  ASSERT_EQ(lanes.size(), 4u);
  const int expect[] = {1, 0, -1, 0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(lanes[k].second, expect[k]);
    EXPECT_NEAR(lanes[k].first, 1.65 + 0.5 * k, 3 * kFrame) << k;
  }
  // Spawning opens when the 4 s clip that started at 1.15 s is over: 1.15 + 4 = 5.15 s.
  EXPECT_NEAR(opened, 5.15, 3 * kFrame);
}

TEST(SledLanes, ASkipOpensSpawningAtOnceAndTheDemonstrationRunsOn) {
  Sled s(true);
  s.mgr().tutorialAudio = eng::AudioClip::make("Tutorial", 4.0f);
  // After the instruction has begun at 1.15 s but before the first lane change at 1.65 s, so all
  // four changes are still to come.
  s.m.run_seconds(1.4);
  GlobalManager::Instance()->OnTutorialSkipped.raise();
  // Checked without a step in between: the skip opens spawning within the event itself.
  EXPECT_FALSE(GheinRunning_LetterSpawner::stopSpawning);
  EXPECT_TRUE(s.mgr().skipped);
  int changes = 0, last = GheinRunning_Manager::currentSide;
  // Runs to 4.4 s, well past the last lane change at 3.15 s.
  for (int f = 0; f < 60 * 3; ++f) {
    s.m.step();
    if (GheinRunning_Manager::currentSide != last) ++changes, last = GheinRunning_Manager::currentSide;
  }
  EXPECT_EQ(changes, 4);
}

TEST(SledLanes, AGlideRunsFromTheObjectsFirstFrameHoweverLateThatIs) {
  Sled s;
  // A glide timed from the scene's start would be over by now, and the object would jump to its
  // target in its first frame.
  s.m.run_seconds(2);  // later than the glide's duration after the start
  eng::Object* o = s.m.world().create_object("Glider");
  o->transform().set_local_position({0, -5, 0});
  auto* lerp = o->add_component<ForwardRunning_Lerp>();
  lerp->targetPos = {4, 0, 0};
  s.m.step();
  EXPECT_NEAR(o->transform().local_position().y, -5, 0.1);
  s.m.run_seconds(0.5);
  // Half a second in, the object is half way from (0, -5) to (4, 0), at (2, -2.5); after 1.1 s in
  // all it must stand on the target.
  EXPECT_NEAR(o->transform().local_position().y, -2.5, 0.1);
  EXPECT_NEAR(o->transform().local_position().x, 2, 0.1);
  s.m.run_seconds(0.6);
  EXPECT_NEAR(o->transform().local_position().y, 0, 1e-4);
  EXPECT_NEAR(o->transform().local_position().x, 4, 1e-4);
  // And the scene's own rig has glided into place.
  eng::Object* rig = s.m.world().find_first<ForwardRunning_Lerp>()->object();
  EXPECT_NEAR(rig->transform().local_position().y, rig->get_component<ForwardRunning_Lerp>()->targetPos.y, 1e-4);
}

TEST(SledLanes, AnEnvironmentObjectWithoutKeyFramesIsReportedOnceAndNotPlayed) {
  Sled s;
  s.hold();
  // Two objects without key frames but one error expected: the report is made once for all of
  // them, not once for each.
  for (int k = 0; k < 2; ++k) {
    eng::Object* o = s.m.world().create_object("Bare");
    auto* m = o->add_component<ForwardMotion_EnvironmentObject>();
    m->PlayAnimation();
    EXPECT_FALSE(m->playing);
    EXPECT_FLOAT_EQ(m->duration, 0.0f);
  }
  int errors = 0;
  for (const eng::LogRecord& r : s.m.app().log().records)
    errors += r.level == eng::LogLevel::error && r.text.find("no key frames") != std::string::npos;
  EXPECT_EQ(errors, 1);
}
