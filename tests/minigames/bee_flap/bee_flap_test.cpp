// The bee flap of faa on its island scene: the swoop's gate, timing and return, the end with the
// win stars, and the clock left at normal speed.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/splines/SplineWalker.h"
#include "minigames/kits/tapflight/Game1ManagerFaa.h"
#include "minigames/runner/bee_flap/BeeControllers.h"
#include "support/minigame_harness.h"

using minigame_harness::Minigame;

namespace {

constexpr double kFrame = 1.0 / 60;
// The swoop's waits, 0.59 s in all; each wait ends on the first frame after it, so the frames add
// up to at most one frame more per wait.
constexpr double kSwoop = 0.05 + 0.075 + 0.015 + 0.01 + 0.09 + 0.25 + 0.1;

struct Bee {
  Minigame m{{.scene = "Island3_Game1", .letter = "faa"}};
  BeeControllers* bee = nullptr;
  SplineWalker* walker = nullptr;
  Bee() {
    m.step(2);
    bee = m.world().find_first<BeeControllers>();
    if (bee) walker = bee->beeObj.get();
  }
  // Plays `script` and steps until the swoop has ended (or 3 s); the seconds from the first press.
  double swoop(const std::string& script) {
    m.play(script);
    double start = -1;
    for (int f = 0; f < 180; ++f) {
      m.step(1);
      if (start < 0 && !bee->AllowClick) start = eng::Time::now();
      if (start >= 0 && bee->AllowClick) return eng::Time::now() - start;
    }
    return -1;
  }
};

}  // namespace

TEST(BeeFlap, ATapSwoopsDownAndBackHomeThenHoversFromThePathStart) {
  Bee b;
  ASSERT_TRUE(b.bee && b.walker);
  ASSERT_TRUE(b.bee->OrigenalPos.get());
  EXPECT_EQ(b.walker->spline.get(), b.bee->bezierSplinesPoints.front().get());
  EXPECT_EQ(b.bee->rigidbody.get()->gravity_scale(), 0.0f);
  const eng::Vec3 home = b.bee->OrigenalPos.get()->position();
  b.m.run_seconds(1.3);  // the hover carries it away from home
  ASSERT_GT((b.bee->transform().position() - home).magnitude(), 0.3f);

  b.m.play("+0 tap 960 540\n");
  float lowest = 1e9f;
  double start = -1, back = -1;
  for (int f = 0; f < 120 && back < 0; ++f) {
    b.m.step(1);
    if (start < 0 && !b.bee->AllowClick) {
      start = eng::Time::now();
      EXPECT_FALSE(b.walker->canFollow) << "the hover stops for the swoop";
    }
    if (start >= 0) lowest = std::min(lowest, b.bee->transform().position().y);
    if (start >= 0 && b.bee->AllowClick) back = eng::Time::now() - start;
  }
  EXPECT_GE(back, kSwoop - kFrame / 2);
  EXPECT_LE(back, kSwoop + 7 * kFrame);
  EXPECT_LT(lowest, home.y - 3.0f) << "the dive reaches the letters' lanes";
  EXPECT_LT((b.bee->transform().position() - home).magnitude(), 0.1f) << "back home";
  EXPECT_TRUE(b.walker->canFollow);
  EXPECT_LT(b.walker->progress, 2 * kFrame / b.walker->duration) << "the hover starts again from its first point";
}

TEST(BeeFlap, TapsDuringASwoopAreIgnored) {
  // One tap; two taps 0.1 s apart; a tap inside the last wait: each gives one swoop of the same length.
  Bee b;
  ASSERT_TRUE(b.bee);
  const double one = b.swoop("+0 tap 960 540\n");
  ASSERT_GT(one, 0);
  for (const char* script : {"+0 tap 960 540\n+0.1 tap 960 540\n", "+0 tap 960 540\n+0.55 tap 960 540\n"}) {
    SCOPED_TRACE(script);
    const double t = b.swoop(script);
    EXPECT_NEAR(t, one, kFrame / 2);
    b.m.step(20);
    EXPECT_TRUE(b.bee->AllowClick) << "no second swoop followed";
  }
}

TEST(BeeFlap, TheTwelfthLetterStopsTheBeeSweepsStarsAndEndsOnce) {
  Bee b;
  ASSERT_TRUE(b.bee);
  auto* mgr = Game1ManagerFaa::Instance.get();
  ASSERT_TRUE(mgr);
  const float x = b.bee->transform().position().x;
  for (int i = 0; i < 12; ++i) mgr->AddScore();
  EXPECT_TRUE(b.bee->FineshedGame);
  EXPECT_EQ(b.bee->rigidbody.get()->gravity_scale(), 0.0f);
  const double stop = eng::Time::now();
  const auto stars = b.m.world().find_all<StarsObj>();  // the template is inactive
  ASSERT_EQ(stars.size(), 1u);
  EXPECT_NEAR(stars[0]->transform().position().x, x - 20, 1e-3) << "from the left";
  b.m.play("+0.5 tap 960 540\n");
  b.m.run_seconds(1);
  EXPECT_TRUE(b.bee->AllowClick) << "no swoop after the end";
  ASSERT_TRUE(b.m.run_until("ShowEndScreen", 4));
  EXPECT_NEAR(stars[0]->transform().position().x, x + 4, 0.05);
  b.m.run_seconds(2);
  const auto calls = b.m.calls("ShowEndScreen");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NEAR(calls[0].time - stop, 4.0, kFrame);
  EXPECT_TRUE(calls[0].args["showMonster"].get<bool>());
}

TEST(BeeFlap, TheClockRunsAtNormalSpeedOnceTheBeeIsGone) {
  // Our choice: a bump slows the clock for the screen only.
  Bee b;
  ASSERT_TRUE(b.bee);
  eng::Time::set_time_scale(0.5f);
  b.m.world().destroy(b.bee->object());
  b.m.step(2);
  EXPECT_EQ(eng::Time::time_scale(), 1.0f);
}
