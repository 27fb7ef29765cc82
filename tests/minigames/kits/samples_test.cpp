// The two kit samples as shipped: their stable objects, and each one played through its drivers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "minigames/kits/effects/BlurController.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/sandbox/Sandbox_MonsterTrajectory.h"
#include "minigames/kits/samples/KitSampleDrivers.h"
#include "tests/minigames/kits/kit_fixture.h"

using eng::Object;
using eng::Vec3;

namespace {

// Each test builds its own Sample, which loads one scene by name and runs two frames, so
// first-frame work such as the start signal is already done and logged when the test body begins.
// Tests then act through tap and read the results from the world and the log.
struct Sample : kit_fixture::Kit {
  explicit Sample(const std::string& scene) {
    // gtest's ASSERT macros return early and can't be used in a constructor, so a failed load is
    // only recorded here and the test body still runs.
    EXPECT_TRUE(t.load(scene).ok);
    step(2);
  }
  Object* find(const std::string& name) { return world().find_by_path(name); }
  // Presses and releases on an object (world collider or UI element), as a finger would.
  void tap(const std::string& name) {
    // The ASSERTs below leave only tap, not the calling test. A full tap takes three frames, two
    // held and one after release, which the timings in the tests have to allow for.
    Object* o = find(name);
    ASSERT_NE(o, nullptr) << name;
    const auto px = eng::Input::get().screen_point_of(*o);
    ASSERT_TRUE(px.has_value()) << name;
    t.pointer_down(*px);
    step(2);
    t.pointer_up();
    step(1);
  }
  int lines(const std::string& text) {
    int n = 0;
    // The comparison adds 0 or 1, so a log line that holds the text twice still counts once.
    for (const std::string& l : t.log().texts()) n += l.find(text) != std::string::npos;
    return n;
  }
};

// Compares each axis on its own, so a failure names the axis. A tolerance of 0 demands exactly
// equal values, which the tests use for things that must not move at all or must return exactly.
void near(Vec3 got, Vec3 want, float tol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace

TEST(KitCommon, HasItsStableObjects) {
  Sample s("Kit_Common");
  // EXPECT rather than ASSERT, so that one run reports all the missing names.
  for (const char* name : {"KitHost", "Music", "SoundManager", "GameAudioManager", "PlayPop", "StopPop", "StartSignal",
                           "ParticleManager", "CardRight", "CardWrong1", "CardWrong2", "Floater1", "Floater2",
                           "Floater3", "Scroller", "Follower", "AlphaPair", "UprightChild", "RandomFace", "EdgeBadge",
                           "Column", "ClimbButton", "BlurToggle", "ImpactBall", "Lifetimes", "Caption"})
    EXPECT_NE(s.find(name), nullptr) << name;
  EXPECT_NE(s.find("GameAudioManager/Sound_0_pop"), nullptr);
  EXPECT_NE(s.find("GameAudioManager/Sound_1_chime"), nullptr);
  Object* cam = s.find("Main Camera");
  ASSERT_NE(cam, nullptr);
  EXPECT_NE(cam->get_component<CameraShake>(), nullptr);
  EXPECT_NE(cam->get_component<BlurController>(), nullptr);
  EXPECT_EQ(s.lines("Start signal 1"), 1);
  // Every record has to rank below error, so a scene that loads but logs an error on the way fails
  // here, with the text of that record in the message.
  for (const auto& r : s.t.log().records) EXPECT_LT(r.level, eng::LogLevel::error) << r.text;
}

TEST(KitCommon, ACardTapAnswersWithSoundParticlePoofAndShake) {
  struct Case {
    const char* card;
    const char* line;
    const char* particle;
    const char* poof;
    bool poof_rides_card;
  } cases[] = {
      {"CardRight", "right card: answer sound, right sound, right particle, poof StarPoof(Clone), shake",
       "RightSparkle(Clone)", "StarPoof(Clone)", true},
      {"CardWrong1", "wrong card: answer sound, wrong sound, wrong particle, poof Poff(Clone), shake",
       "WrongPuff(Clone)", "Poff(Clone)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    // A fresh scene for each card keeps the log counts and the poofs still alive from the first
    // case out of the second.
    Sample s("Kit_Common");
    Object* cam = s.find("Main Camera");
    const Vec3 rest = cam->transform().local_position();
    s.tap(c.card);
    EXPECT_EQ(s.lines(std::string(c.card) + ": " + c.line), 1);
    Object* card = s.find(c.card);
    Object* particle = s.find(c.particle);
    ASSERT_NE(particle, nullptr);
    near(particle->transform().position(), card->transform().position(), 1e-4f);
    Object* poof = s.find(c.poof);
    ASSERT_NE(poof, nullptr);
    // Comparing two bools checks both directions: the star poof has to be a child of the card, and
    // the other poof must not be.
    EXPECT_EQ(poof->transform().parent() == &card->transform(), c.poof_rides_card);
    EXPECT_NE(cam->transform().local_position().x, rest.x);  // shaking
    s.run(0.3);
    // Tolerance 0: the shake has to put the camera back exactly where it was, or repeated taps
    // would make it drift.
    near(cam->transform().local_position(), rest, 0);
    // The tap adds up to 0.05 s, so the next checks fall about 1.3 to 1.35 s after the effects
    // start, between the two timers. The further 0.7 s brings the total to at least 2 s.
    s.run(1.0);  // the particle's timer (1.2 s) has run out, the poof (2 s) not yet
    EXPECT_EQ(s.find(c.particle), nullptr);
    EXPECT_NE(s.find(c.poof), nullptr);
    s.run(0.7);
    EXPECT_EQ(s.find(c.poof), nullptr);
  }
}

TEST(KitCommon, ButtonsPlayAndStopTheBubblesToggleTheBlurAndClimb) {
  Sample s("Kit_Common");
  auto* bubbles = s.find("GameAudioManager/Sound_0_pop")->get_component<eng::AudioSource>();
  s.tap("PlayPop");
  EXPECT_TRUE(bubbles->is_playing());
  s.tap("StopPop");
  EXPECT_FALSE(bubbles->is_playing());

  auto* blur = s.find("Main Camera")->get_component<BlurController>();
  EXPECT_FALSE(blur->enabled());
  s.tap("BlurToggle");
  EXPECT_TRUE(blur->enabled());
  s.tap("BlurToggle");
  EXPECT_FALSE(blur->enabled());

  Object* column = s.find("Column");
  // The column starts with two pieces; the climb has to add the rest.
  EXPECT_EQ(column->transform().child_count(), 2);
  s.tap("ClimbButton");
  EXPECT_TRUE(s.find("GameAudioManager/Sound_1_chime")->get_component<eng::AudioSource>()->is_playing());
  s.run(20.1);
  near(s.find("CameraRig")->transform().position(), {0, 40, 0}, 1e-3f);
  // One piece per 12.4 units climbed, each 12.4 above the last.
  ASSERT_EQ(column->transform().child_count(), 5);
  // Climbing 40 units passes 40 / 12.4 = 3.2, so three whole pieces join the first two. The
  // centres are expected at 6.2, 18.6, 31, 43.4 and 55.8, in child order.
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(column->transform().child(k)->local_position().y, (k + 0.5f) * 12.4f, 1e-3f);
}

TEST(KitLauncher, ATapThrowsTheBallThereInASecondAndTheBallComesBack) {
  Sample s("Kit_Launcher");
  Object* ball = s.find("Ball");
  auto* launcher = s.find("Launcher")->get_component<Sandbox_MonsterTrajectory>();
  const Vec3 start = ball->transform().position();
  // Taken from the driver before the shot, so that the check after the press can show that the
  // object found as Target is this same marker and not a copy.
  Object* target = s.find("Launcher")->get_component<KitSampleLauncherDriver>()->marker.get();
  ASSERT_NE(target, nullptr);
  EXPECT_FALSE(target->active_self());
  const Vec3 goal{1.5f, 0.5f, 0};
  s.t.pointer_down(s.t.world_to_screen(goal));
  s.step(1);  // the press fires
  s.t.pointer_up();
  EXPECT_EQ(s.find("Target"), target);
  near(target->transform().position(), goal, 0.05f);  // the camera drifts toward the ball meanwhile
  EXPECT_FALSE(launcher->canFire);
  s.step(20);
  s.t.tap_world({-2, 1, 0});  // while it flies: ignored
  // Completes 60 frames, one second, from the press: 1 frame for the press, 20 of waiting and 2
  // for the ignored tap make the 23 already spent.
  s.step(60 - 23);
  near(ball->transform().position(), target->transform().position(), 0.05f);
  // Still one line, which shows that the tap made during the flight fired nothing.
  EXPECT_EQ(s.lines("Launcher: fired at"), 1);
  s.step(30);
  EXPECT_EQ(s.lines("Launcher: ball back"), 1);
  near(ball->transform().position(), start, 1e-4f);
  EXPECT_EQ(ball->get_component<eng::RigidBody>()->body_type(), eng::BodyType::Kinematic);
  EXPECT_TRUE(launcher->canFire);
}

TEST(KitLauncher, TheCloudWaitsAtATurnAndTheFlagEndsTheSample) {
  Sample s("Kit_Launcher");
  const std::string path = (std::filesystem::path(s.t.data_dir()) / "trace.jsonl").string();
  // The trace has to be open before the buttons are tapped, and it is closed before it is read
  // back so that its last lines are in the file.
  ASSERT_TRUE(eng::trace().open(path));
  s.run(2.0);
  EXPECT_EQ(s.lines("Waypoint index changed to 1"), 1);
  Object* cloud = s.find("PathCloud");
  const Vec3 waiting = cloud->transform().position();
  s.run(0.5);
  // Half a second without any movement shows that the cloud is waiting for the button and not just
  // moving slowly.
  near(cloud->transform().position(), waiting, 0);
  s.tap("ContinueButton");
  s.step(5);
  EXPECT_GT(cloud->transform().position().x, waiting.x);
  s.tap("HomeButtonSample");
  s.run(1.0);
  eng::trace().close();
  int end_screens = 0;
  std::ifstream in(path);
  // The trace holds one JSON object per line. A line that doesn't parse throws, which also fails
  // the test.
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j["kind"] == "hub" && j["call"] == "ShowEndScreen") {
      ++end_screens;
      EXPECT_EQ(j["showMonster"], true);
      EXPECT_EQ(j["playEndingSfx"], false);
    }
  }
  EXPECT_EQ(end_screens, 1);
}
