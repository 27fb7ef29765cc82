// The camel race on its real scene: which balls a hole takes, the capture's timing, the answers,
// the rivals' random bursts, the single end, the first visit's demonstration throw, and a ball that a
// child's wild swipes can neither lose nor send through the board's rim.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "minigames/kits/audio/MusicLoopManager.h"
#include "minigames/puzzle/camel_race/JeemRace_GameManager.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"

using minigame_harness::Minigame;
using Ball = JeemRace_BallController;
using GM = JeemRace_GameManager;

namespace {

struct Camel {
  explicit Camel(bool firstVisit = false) : m({.scene = "Island1_Game1", .letter = "geem", .first_visit = firstVisit}) {
    m.step();
    gm = m.world().find_first<GM>();
    ball = m.world().find_first<Ball>();
    rb = ball->ball.get()->object()->get_component<eng::RigidBody>();
  }
  eng::Vec2 ballWorld() { return ball->ball.get()->position().xy(); }
  eng::Vec2 holeWorld(int i) { return gm->holes[static_cast<size_t>(i)].get()->position().xy(); }
  // Sends the ball from its start straight up through hole 1 (right above it) so that it passes the
  // hole's middle at about `speed` (the board's drag takes off about 0.25 per unit travelled).
  void launchUp(float speed, float sideways = 0) {
    const eng::Vec2 from = ballWorld(), to = holeWorld(1);
    ball->ball.get()->set_position({to.x + sideways, from.y, 0});
    rb->set_velocity({0, speed + 0.25f * (to.y - from.y)});
  }
  // Steps until a capture starts (at most `seconds`); the frame's game time, or -1.
  double runUntilTaken(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      m.step();
      if (ball->movingBall) return eng::Time::now_d();
    }
    return -1;
  }
  int footsteps() {
    int n = 0;
    for (const auto& r : eng::audio().record()) n += r.op == "one_shot" && r.clip.rfind("Step", 0) == 0;
    return n;
  }
  Minigame m;
  GM* gm = nullptr;
  Ball* ball = nullptr;
  eng::RigidBody* rb = nullptr;
};

}  // namespace

TEST(CamelRace, AHoleTakesOnlyABallWhollyInsideItAtTwentyUnitsPerSecondOrLess) {
  struct Case {
    float speed, sideways;
    bool taken;
  } cases[] = {{18.5f, 0, true}, {21.5f, 0, false}, {5, 0, true}, {5, 0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " " << c.sideways);
    Camel g;
    g.launchUp(c.speed, c.sideways);
    const float d = g.holeWorld(1).y - g.ballWorld().y;
    // Up to just past the hole on the first pass (the wall sends a fast ball back later).
    const double taken = g.runUntilTaken((d + 0.8) / c.speed);
    EXPECT_EQ(taken >= 0, c.taken);
    if (!c.taken) continue;
    // Taken in that step: kinematic at rest, and the answer already counted (the race begun).
    EXPECT_TRUE(g.rb->is_kinematic());
    EXPECT_FLOAT_EQ(g.rb->velocity().magnitude(), 0);
    EXPECT_TRUE(g.gm->initiated);
    EXPECT_EQ(g.m.calls("CollectToChest").size() + g.m.calls("OnIncorrect").size(), 1u);
  }
}

TEST(CamelRace, TheSwingTakesTheQuotientClampedAndNotANumberCountsAsItsLongest) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    eng::Vec2 p0, target, v;
    float want;
  } cases[] = {{{0, 0}, {1, 1}, {4, 4}, std::sqrt(2.f) / 4}, {{0, 0}, {1, 1}, {10, 10}, 0.25f},
               {{0, 0}, {1, 1}, {1, 1}, 0.6f},               {{0, 0}, {1, 1}, {4, 0}, 0.6f},
               {{0, 0}, {1, 0}, {4, 0}, 0.6f},               {{0, 0}, {0, 0}, {0, 0}, 0.6f},
               {{0, 0}, {1, 1}, {inf, inf}, 0.25f}};
  for (const Case& c : cases) EXPECT_NEAR(Ball::MoveDuration(c.p0, c.target, c.v), c.want, 1e-5) << c.v.x << "," << c.v.y;
}

TEST(CamelRace, ATakenBallSwingsIntoTheHoleDropsForASecondAndComesBackDynamic) {
  Camel g;
  g.launchUp(6);
  const double t0 = g.runUntilTaken(3);
  ASSERT_GE(t0, 0);
  // The swing: the ball came straight up, so the quotient's x is not a number and it takes 0.6 s.
  g.m.run_seconds(0.58);
  EXPECT_FLOAT_EQ(g.ball->ball.get()->local_scale().x, 1);
  g.m.run_seconds(0.04);
  const eng::Vec2 hole = g.gm->holes[1].get()->local_position().xy();
  EXPECT_NEAR(g.ball->ball.get()->local_position().x, hole.x, 1e-4);
  EXPECT_NEAR(g.ball->ball.get()->local_position().y, hole.y, 1e-4);
  g.m.run_seconds(0.3);
  EXPECT_LT(g.ball->ball.get()->local_scale().x, 0.9f);  // dropping
  EXPECT_TRUE(g.ball->movingBall);
  g.m.run_seconds(0.75);
  EXPECT_FALSE(g.ball->movingBall);
  EXPECT_TRUE(g.rb->is_dynamic());
  EXPECT_NEAR(g.ball->ball.get()->local_position().y, g.ball->ballStartPos.y, 1e-4);
  EXPECT_FLOAT_EQ(g.ball->ball.get()->local_scale().x, 1);
  EXPECT_FLOAT_EQ(g.ball->ballShakeChild.get()->local_position().x, 0);
}

TEST(CamelRace, RightHolesTrailAndDealAnewWrongHolesTakeTheirLetterUntilThen) {
  Camel g;
  g.m.run_seconds(5);
  // Before the first taken ball nobody moves.
  EXPECT_FALSE(g.gm->initiated);
  const float start = g.gm->myCamel.get()->local_position().x;
  // A wrong hole first: it begins the race too, and its letter goes away.
  const int wrong = g.gm->otherBoltsIndexes[0];
  g.ball->ForceBallInsideHole(wrong);
  EXPECT_TRUE(g.gm->initiated);
  EXPECT_FALSE(g.gm->otherLetters[0].get()->object()->active_self());
  EXPECT_TRUE(g.gm->otherLetters[1].get()->object()->active_self());
  EXPECT_EQ(g.m.calls("OnIncorrect").size(), 1u);
  g.m.run_seconds(1.7);
  EXPECT_FALSE(g.gm->otherLetters[0].get()->object()->active_self());  // still away
  EXPECT_GT(g.gm->myCamel.get()->local_position().x, start);
  // The right hole: a trail from the letter's copy, the letter hidden, new letters after the burst.
  eng::Object* copy = g.m.world().find_first<JeemRacing_BoardMirrorCanvas>()->canvasGeemLetter.get();
  const eng::Vec2 from = eng::RectTransform(*copy).position().xy();
  g.ball->ForceBallInsideHole(g.gm->correctValue);
  const auto trail = g.m.calls("CollectToChest");
  ASSERT_EQ(trail.size(), 1u);
  EXPECT_NEAR(trail[0].args["x"].get<double>(), from.x, 1e-3);
  EXPECT_NEAR(trail[0].args["y"].get<double>(), from.y, 1e-3);
  EXPECT_NEAR(trail[0].args["duration"].get<double>(), 1.5, 1e-6);
  EXPECT_FALSE(g.gm->jeemLetter.get()->object()->active_self());
  g.m.run_seconds(0.98);
  EXPECT_FALSE(g.gm->jeemLetter.get()->object()->active_self());
  g.m.run_seconds(0.05);  // the first frame after 1 s of burst
  EXPECT_TRUE(g.gm->jeemLetter.get()->object()->active_self());
  EXPECT_TRUE(g.gm->otherLetters[0].get()->object()->active_self());
  EXPECT_TRUE(copy->active_self());  // the mirror follows
}

TEST(CamelRace, RivalsBurstAtRandomOnTheirScheduleAndTheChildsCamelAlwaysArrives) {
  Camel g;
  const double begun = eng::Time::now_d();
  g.gm->BeginRace();
  // With no right answer at all the race still ends, at the base speed.
  const float distance = g.gm->winPositionX - g.gm->myCamel.get()->local_position().x;
  std::vector<double> bursts;
  int heard = 0;
  while (g.m.calls("ShowEndScreen").empty() && eng::Time::now_d() - begun < distance / g.gm->runningSpeed + 1) {
    g.m.step();
    if (g.footsteps() > heard) {
      heard = g.footsteps();
      bursts.push_back(eng::Time::now_d() - begun);
    }
  }
  const auto end = g.m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(end[0].time - begun, distance / g.gm->runningSpeed, 0.05);
  // Each burst at a rival's check: 2 s (rival 1) or 3 s (rival 2) in, then every 1.5 s and a frame.
  ASSERT_GE(bursts.size(), 3u);
  for (double t : bursts) {
    bool onCheck = false;
    for (double first : {2.0, 3.0})
      for (int k = 0; k < 40; ++k) onCheck |= std::abs(t - (first + k * (1.5 + 1.0 / 60))) < 0.03;
    EXPECT_TRUE(onCheck) << t;
  }
  const int checks = static_cast<int>((distance / g.gm->runningSpeed - 2) / 1.52) +
                     static_cast<int>((distance / g.gm->runningSpeed - 3) / 1.52);
  EXPECT_LT(static_cast<int>(bursts.size()), checks * 6 / 10);  // about three in ten, seeded
  // The end: music stopped, the log line, nobody moves and no ball is taken after it.
  EXPECT_TRUE(g.m.app().log().contains("Game Won"));
  eng::AudioSource* music = g.m.world().find_first<MusicLoopManager>()->object()->get_component<eng::AudioSource>();
  EXPECT_FALSE(music->is_playing());
  const float rival = g.gm->otherCamel1.get()->local_position().x;
  g.ball->ForceBallInsideHole(g.gm->correctValue);
  EXPECT_FALSE(g.ball->movingBall);
  g.m.play("+0.1 swipe 1650 200 0 300 0.3\n");  // dragging still pushes the ball
  g.m.run_seconds(0.5);
  EXPECT_GT(g.rb->velocity().magnitude(), 0.5f);
  EXPECT_FLOAT_EQ(g.gm->otherCamel1.get()->local_position().x, rival);
  g.m.run_seconds(3);
  EXPECT_EQ(g.m.calls("ShowEndScreen").size(), 1u);
  EXPECT_TRUE(support::shows_end_screen(end[0].args, {.playEndingSfx = true, .playSpeedEnding = true}));
}

TEST(CamelRace, ARivalThatCrossesFirstStandsAndTheGameGoesOn) {
  Camel g;
  g.gm->BeginRace();
  g.gm->otherCamel2.get()->set_local_position({g.gm->winPositionX - 0.001f, 0, 0});
  g.m.run_seconds(0.2);
  EXPECT_TRUE(g.gm->stopOtherCamel2);
  const float x = g.gm->otherCamel2.get()->local_position().x;
  g.m.run_seconds(4);
  EXPECT_FLOAT_EQ(g.gm->otherCamel2.get()->local_position().x, x);
  EXPECT_FALSE(GM::stopGame);
}

TEST(CamelRace, FirstVisitMarksTheScreenAfterTheClipAndTheDemonstrationBeginsTheRace) {
  Camel g(true);
  EXPECT_TRUE(GM::preventInput);
  const float L = g.gm->tutorialAudio->length();
  g.m.play("+0.2 swipe 1650 200 0 300 0.3\n");  // the finger does nothing yet
  g.m.run_seconds(0.6);
  EXPECT_LT(g.rb->velocity().magnitude(), 1e-4f);
  ASSERT_TRUE(g.m.run_until("SetScreenSeen", L + 2));
  EXPECT_NEAR(g.m.since_load(g.m.calls("SetScreenSeen")[0]), 0.5 + 0.65 + L, 0.03);
  EXPECT_TRUE(GM::preventInput);
  g.m.run_seconds(0.5);
  EXPECT_FALSE(GM::preventInput);
  EXPECT_GT(g.rb->velocity().magnitude(), 0.1f);
  // The throw settles in the geem hole: a right answer that begins the race.
  ASSERT_TRUE(g.m.run_until("CollectToChest", 6));
  EXPECT_TRUE(g.gm->initiated);
  EXPECT_TRUE(g.m.calls("OnIncorrect").empty());
}

TEST(CamelRace, ASkipThrowsAtOnceAndOpensInput) {
  Camel g(true);
  g.m.run_seconds(1.5);
  g.gm->Instance_OnTutorialSkipped();
  EXPECT_FALSE(GM::preventInput);
  g.m.step();
  EXPECT_GT(g.rb->velocity().magnitude(), 0.1f);
  ASSERT_TRUE(g.m.run_until("CollectToChest", 6));
  EXPECT_EQ(g.m.calls("CollectToChest").size(), 1u);
}

TEST(CamelRace, TheMirrorShowsTheBoardInTheSameFrame) {
  Camel g;
  auto* mirror = g.m.world().find_first<JeemRacing_BoardMirrorCanvas>();
  eng::Transform* ballT = g.ball->ball.get();
  g.rb->set_body_type(eng::BodyType::Kinematic);
  ballT->set_local_position({0.5f, -1.0f, 0});
  ballT->set_local_scale({0.4f, 0.4f, 1});
  g.ball->ballShakeChild.get()->set_local_position({0.05f, 0.05f, 0});
  g.m.step();
  const eng::Vec2 want = JeemRacing_BoardMirrorCanvas::kSpace({0.5f, -1.0f});
  eng::RectTransform copy(*mirror->canvasBall.get());
  EXPECT_NEAR(copy.anchored_position().x, want.x, 1e-3);
  EXPECT_NEAR(copy.anchored_position().y, want.y, 1e-3);
  EXPECT_NEAR(want.x, 0.5f / 2.07f * 270.4f, 1e-3);
  const eng::Vec3 s = mirror->canvasBall.get()->transform().local_scale();
  EXPECT_FLOAT_EQ(s.x, 0.4f);
  EXPECT_FLOAT_EQ(s.z, 1);  // a flat copy keeps an invertible transform
  EXPECT_NEAR(eng::RectTransform(*mirror->canvasShakeBall.get()).anchored_position().x, 0.05f / 2.07f * 270.4f, 1e-3);
  // A letter taken away is hidden on the canvas too.
  g.gm->otherLetters[1].get()->object()->set_active(false);
  g.m.step();
  EXPECT_FALSE(mirror->otherLettersCanvas[1].get()->active_self());
}

TEST(CamelRace, AHolePastTheSceneListIsReportedOnceAndTakesNothing) {
  Camel g;
  g.ball->ForceBallInsideHole(3);
  g.ball->ForceBallInsideHole(-1);
  EXPECT_FALSE(g.ball->movingBall);
  EXPECT_FALSE(g.gm->initiated);
  EXPECT_TRUE(g.m.app().log().contains("holes: no place 3"));
}

// A child's fast swipes (a drag from a hole off the board, wild swipes anywhere) at several frame
// rates: the ball stays on the board, and the winning script then still ends the race once.
TEST(CamelRace, WildSwipesKeepTheBallOnTheBoardAndTheRaceWinnable) {
  const std::string offBoard = "+1 swipe 1451 691 600 300 0.1\n+1 swipe 1451 691 -900 -500 0.05\n";
  struct Case {
    uint64_t seed;
    double dt;
    bool wild;
  } cases[] = {{1, 1.0 / 60, false}, {2, 1.0 / 60, true}, {3, 1.0 / 15, true},
               {4, 1.0 / 240, true}, {5, 1.0 / 30, false}, {6, 1.0 / 60, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << " dt " << c.dt << (c.wild ? " wild" : " off the board"));
    Minigame m({.scene = "Island1_Game1", .letter = "geem", .seed = c.seed, .dt = c.dt,
                .script = c.wild ? minigame_harness::random_play(c.seed, {.seconds = 15, .every = 0.25}) : offBoard});
    m.step();
    Ball* ball = m.world().find_first<Ball>();
    const eng::Vec2 half = JeemRacing_BoardMirrorCanvas::kSpace.board;
    float farthest = 0;
    for (double t = 0; t < 16; t += c.dt) {
      m.step();
      const eng::Vec2 p = ball->ball.get()->local_position().xy();
      farthest = std::max({farthest, std::abs(p.x) / half.x, std::abs(p.y) / half.y});
    }
    EXPECT_LE(farthest, 1.0f);
    m.play(minigame_harness::winning_script("Island1_Game1", "geem"));
    ASSERT_TRUE(m.run_until("ShowEndScreen", 240));
    m.run_seconds(1);
    EXPECT_EQ(m.calls("ShowEndScreen").size(), 1u);
    EXPECT_EQ(m.errors(), std::vector<std::string>{});
  }
}

TEST(CamelRace, APushLeavesTheBallNoFasterThanItsBoundAtAnyFrameRate) {
  for (double dt : {1.0 / 240, 1.0 / 60, 1.0 / 15}) {
    SCOPED_TRACE(dt);
    Minigame m({.scene = "Island1_Game1", .letter = "geem", .dt = dt,
                .script = "+0.5 swipe 1452 170 0 1500 0.05\n+0.5 swipe 1300 200 300 600 0.3\n"});
    m.step();
    auto* rb = m.world().find_first<Ball>()->ball.get()->object()->get_component<eng::RigidBody>();
    float fastest = 0;
    for (double t = 0; t < 2; t += dt) {
      m.step();
      fastest = std::max(fastest, rb->velocity().magnitude());
    }
    EXPECT_GT(fastest, 0.5f * Ball::kMaxPushSpeed);
    EXPECT_LE(fastest, Ball::kMaxPushSpeed + 1e-3f);
  }
}

TEST(CamelRace, ABallOffTheBoardOrLeftAwayComesBackToItsStart) {
  struct Case {
    const char* what;
    eng::Vec2 at;
    bool held;
    double wait;
    bool back;
  } cases[] = {{"off the board", {3.0f, 0.0f}, false, 0.05, true},
               {"off the top, the finger down", {0.0f, 4.5f}, true, 0.05, true},
               {"resting on the board", {1.2f, -1.0f}, false, 4.5, false},
               {"resting past the limit", {1.2f, -1.0f}, false, 5.3, true},
               {"held by the finger", {1.2f, -1.0f}, true, 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Camel g;
    g.ball->ball.get()->set_local_position({c.at.x, c.at.y, 0});
    g.rb->set_velocity({0, 0});
    if (c.held) g.m.play("+0 hold 200 900 20\n");
    g.m.run_seconds(c.wait);
    const eng::Vec2 p = g.ball->ball.get()->local_position().xy();
    EXPECT_EQ(eng::distance(p, g.ball->ballStartPos) < 1e-3f, c.back) << p.x << ", " << p.y;
    if (c.back) {
      EXPECT_LT(g.rb->velocity().magnitude(), 1e-3f);
    }
  }
}
