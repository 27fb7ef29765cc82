// Particle steering along splines and target chains.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/scene/world.h"
#include "framework/splines/SplineParticleWalker.h"
#include "game/game_registry.h"
#include "support/test_app.h"

using namespace eng;

TEST(SplineParticleWalker, ControlPointsAsVelocitiesByAgeNewestLeftAlone) {
  TestApp t({.types = {register_game_types}});
  // Nothing is emitted on awake or over time and the start speed is 0, so the only particles are
  // the five emitted below.
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 1, "name": "Spline", "components": [{"id": 2, "type": "BezierSpline", "fields": {
      "points": [[1, 0, 0], [2, 0, 0], [3, 0, 0], [4, 0, 0]]}}]},
    {"id": 3, "name": "Sparks", "components": [{"id": 4, "type": "ParticleSystem", "fields": {"play_on_awake": false,
      "rate_over_time": 0, "start_lifetime": 10, "start_speed": 0}},
      {"id": 5, "type": "SplineParticleWalker", "fields": {"spline": {"ref": 2}}}]}]})");
  ASSERT_TRUE(t.load("S").ok);
  auto* ps = t.world().find_first<ParticleSystem>();
  ps->emit(5);
  ASSERT_EQ(ps->particle_count(), 5);
  // Remaining lifetime over start lifetime, mapped onto the 4 points; 1 would be one past the last.
  const float remaining[] = {10, 6, 3, 0.5f};
  // Ratio times 4, cut to an index: 6/10 gives 2.4, so point 2 and x = 3; 3/10 gives 1.2 and x =
  // 2; 0.5/10 gives 0.2 and x = 1.
  for (int i = 0; i < 4; ++i) ps->particles()[static_cast<size_t>(i)].remaining_lifetime = remaining[i];
  // The last particle gets a velocity that matches no control point, so a write by the walker
  // would show.
  ps->particles()[4].velocity = {0, 7, 0};
  t.step();
  const float want_x[] = {4, 3, 2, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ps->particles()[static_cast<size_t>(i)].velocity, (Vec3{want_x[i], 0, 0})) << i;
  EXPECT_EQ(ps->particles()[4].velocity, (Vec3{0, 7, 0}));
}

TEST(follower, VelocityBandsAlongTheTargetChain) {
  // The segments differ in axis or length, so a blend of the wrong pair does not match.
  const Vec3 s[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
  // With L = 12 the 6 / L factor is 0.5, so leaving it out would double the result and fail.
  const float L = 12;
  struct Case {
    float r;
    Vec3 v;  // before the 6 / L factor
  } cases[] = {
      {12, s[0]},
      {11, s[0]},                                      // at 11L/12 still the first segment
      {9, s[0] * (35.0f / 36) + s[1] * (1.0f / 36)},  // lower edge of the k = 5 band: t = 1/36
      {10, s[0] * (71.0f / 72) + s[1] * (1.0f / 72)}, // its middle
      {1, s[4] * (35.0f / 36) + s[5] * (1.0f / 36)},  // lower edge of the k = 1 band
      {0.5f, s[5]},
      {0, s[5]},
  };
  // In the k = 5 band the blend weight grows as r falls: 0 at r = 11, 1/72 at 10, 1/36 at 9.
  for (const Case& k : cases) {
    const Vec3 got = follower::VelocityAt(s, L, k.r);
    const Vec3 want = k.v * (6.0f / L);
    EXPECT_NEAR(got.x, want.x, 1e-5) << k.r;
    EXPECT_NEAR(got.y, want.y, 1e-5) << k.r;
    EXPECT_NEAR(got.z, want.z, 1e-5) << k.r;
  }
  EXPECT_EQ(follower::Bezier({0, 0, 0}, {4, 0, 0}, 0.25f), (Vec3{1, 0, 0}));
}

TEST(follower, SteersLiveParticlesOnlyWithAFullChain) {
  TestApp t({.types = {register_game_types}});
  std::string targets;
  // Ids 11 to 16 must match the refs in the follower's fields. Neighbouring targets lie (1, 0, 0)
  // apart.
  for (int i = 1; i <= 6; ++i)
    targets += R"(, {"id": )" + std::to_string(10 + i) + R"(, "name": "T)" + std::to_string(i) +
               R"(", "transform": {"p": [)" + std::to_string(i) + R"(, 0, 0]}})";
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 3, "name": "Sparks", "components": [{"id": 4, "type": "ParticleSystem", "fields": {"play_on_awake": false,
      "rate_over_time": 0, "start_lifetime": 6, "start_speed": 0}},
      {"id": 5, "type": "follower", "fields": {"target1": {"ref": 11}, "target2": {"ref": 12}, "target3": {"ref": 13},
        "target4": {"ref": 14}, "target5": {"ref": 15}, "target6": {"ref": 16}}}]})" + targets + "]}");
  ASSERT_TRUE(t.load("S").ok);
  auto* ps = t.world().find_first<ParticleSystem>();
  ps->emit(1);
  t.step();
  EXPECT_EQ(ps->particles()[0].velocity, (Vec3{1, 0, 0}));  // young: the first segment, 6 / L = 1
  // One empty target is enough to stop the steering, so the velocity set by hand next must survive
  // the step.
  t.world().find_first<follower>()->target6 = {};
  ps->particles()[0].velocity = {0, 5, 0};
  t.step();
  EXPECT_EQ(ps->particles()[0].velocity, (Vec3{0, 5, 0}));
}
