// The cap on physics steps in one frame: a long frame runs at most 10 steps of 0.02 s, drops the
// rest, and says so once.
#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "support/probes.h"
#include "support/test_app.h"

using namespace eng;

namespace {

class StepCounter : public Component {
  ENG_COMPONENT(StepCounter, Component)
 public:
  int steps = 0;
  void on_physics_step() override { ++steps; }
};

void reg(Registry& r) { r.add<StepCounter>(); }

constexpr const char* kDropped = "Physics fell behind: steps beyond 10 in one frame were dropped";

}  // namespace

TEST(PhysicsSteps, AtMostTenAFrameAndOneLogLine) {
  struct Row {
    double dt;
    int frames;
    int steps;   // steps run over those frames
    int logged;  // lines of the drop message
  } rows[] = {
      {0.2, 1, 10, 0},   // exactly ten due
      {0.21, 1, 10, 0},  // ten and a half due: the half step waits for the next frame
      {0.22, 1, 10, 1},  // eleven due: ten run, one dropped
      {1.0, 3, 30, 1},   // fifty due each frame: still one line for the run
      {0.1, 4, 20, 0},
  };
  for (const Row& r : rows) {
    TestApp t({.dt = r.dt, .types = {reg}});
    t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "C", "components": [{"id": 2, "type": "StepCounter"}]}])"));
    ASSERT_TRUE(t.load("S").ok);
    auto* c = t.world().find_first<StepCounter>();
    const int64_t before = Time::steps();
    t.step(r.frames);
    EXPECT_EQ(c->steps, r.steps) << r.dt;
    EXPECT_EQ(Time::steps() - before, r.steps) << r.dt;
    EXPECT_EQ(t.log().count(kDropped), r.logged) << r.dt;
    EXPECT_NEAR(Time::now_d(), r.dt * r.frames, 1e-9) << r.dt;  // the game clock itself is not capped
  }
}
