// The drifting float: the curve ride around a base line that advances at the horizontal speed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "minigames/kits/effects/Shared_FloatMotion.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// The bird rides on a scaled parent placed at z 3: the motion is in world units and brings z to 0.
const char* kScene = R"({"format": 1, "objects": [
  {"id": 9, "name": "Island", "transform": {"p": [10, 0, 3], "s": [2, 2, 1]}},
  {"id": 1, "name": "Bird", "parent": 9, "transform": {"p": [2, 1, 0]}, "components": [
    {"id": 2, "type": "Shared_FloatMotion", "fields": {"horizontalSpeed": 0.5, "yRange": 2, "speed": 0.25, "offset": 7,
      "motionCurve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]], "post": "loop"}}}]}]})";

}  // namespace

TEST(FloatMotion, RidesTheCurveFromARandomStartAroundAnAdvancingBaseLine) {
  TestApp t({.types = {register_game_types}});
  t.add_scene("S", kScene);
  ASSERT_TRUE(t.load("S").ok);
  Shared_FloatMotion* f = t.world().find_first<Shared_FloatMotion>();
  t.step(1);
  // The authored offset is replaced by a draw in 0..1 on the first frame.
  EXPECT_GE(f->offset, 0.0f);
  EXPECT_LE(f->offset, 1.0f);
  t.step(179);
  const float a = f->motionCurve.evaluate(f->speed * (Time::now() + f->offset)) * f->yRange;
  EXPECT_FLOAT_EQ(f->prevAddition, a);
  EXPECT_FLOAT_EQ(f->currAddition, a);
  const Vec3 p = f->transform().position();
  // 180 frames of 1/60 s at 0.5 units per second from world (14, 2); the vertical offset is the last
  // curve value, unscaled by the parent.
  EXPECT_NEAR(p.x, 14.0f + 1.5f, 1e-4);
  EXPECT_NEAR(p.y, 2.0f + a, 1e-4);
  EXPECT_EQ(p.z, 0.0f);
}

TEST(FloatMotion, SetupReplacesTheMotion) {
  TestApp t({.types = {register_game_types}});
  t.add_scene("S", kScene);
  ASSERT_TRUE(t.load("S").ok);
  Shared_FloatMotion* f = t.world().find_first<Shared_FloatMotion>();
  f->Setup(AnimationCurve::constant(0, 1, 0.5f), 3, 4, 5, false);
  EXPECT_EQ(f->offset, 0.0f);
  EXPECT_EQ(f->speed, 3.0f);
  EXPECT_EQ(f->horizontalSpeed, 4.0f);
  EXPECT_EQ(f->yRange, 5.0f);
  f->Setup(AnimationCurve::constant(0, 1, 0.5f), 3, 4, 5, true);
  EXPECT_GE(f->offset, 0.0f);
  EXPECT_LE(f->offset, 1.0f);
}

TEST(FloatMotion, FreezeStopsEveryMotionUntilCleared) {
  TestApp t({.types = {register_game_types}});
  t.add_scene("S", kScene);
  ASSERT_TRUE(t.load("S").ok);
  Shared_FloatMotion* f = t.world().find_first<Shared_FloatMotion>();
  t.step(1);
  Shared_FloatMotion::freeze = true;
  const Vec3 held = f->transform().position();
  t.step(60);
  EXPECT_EQ(f->transform().position(), held);
  Shared_FloatMotion::freeze = false;
  t.step(60);
  EXPECT_GT(f->transform().position().x, held.x + 0.4f);
}
