/*
 * Checks screen-shape classes, text and number helpers, list shuffles and shifts, and Bezier
 * splines with the components that follow them or place copies along them. The pure helpers are
 * called directly on fixed inputs, while the camera and spline tests each build a TestApp world,
 * in code or from scene JSON. The walker test sets up its spline and walker first and then
 * advances the clock with t.step, carrying progress over from one phase to the next. The shuffle
 * test judges random results by counts over many trials.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "framework/Enums.h"
#include "framework/splines/BezierSpline.h"
#include "framework/splines/SplineWalker.h"
#include "framework/utils/CameraUtils.h"
#include "framework/utils/CollectionsUtils.h"
#include "framework/utils/ExtensionMethods.h"
#include "framework/utils/RandomUtils.h"
#include "game/game_registry.h"
#include "support/test_app.h"

using namespace eng;
using Vennrit::Utils::CameraUtils;
using Vennrit::Utils::CollectionsUtils;
using Vennrit::Utils::ExtensionMethods;

TEST(CameraUtils, ScreenClassesAtRealResolutions) {
  struct Row {
    int w, h;
    float rounded;
    // The classes overlap and need not cover a ratio: 1.78 is both HD and narrow tablet, 1.98 is
    // none of them. Widest is not simply everything above a limit either, since 2.17 is in it and
    // 2.5 is not.
    bool widest, wide, hd, narrow_tablet, four_three, narrow2;
  } rows[] = {
      {1920, 1080, 1.78f, false, false, true, true, false, false},
      {2340, 1080, 2.17f, true, true, false, false, false, false},
      {2048, 1536, 1.33f, false, false, false, false, true, true},
      {2560, 1600, 1.6f, false, false, true, true, false, false},
      {2100, 1000, 2.1f, false, true, false, false, false, false},
      {2500, 1000, 2.5f, false, true, false, false, false, false},
      {1980, 1000, 1.98f, false, false, false, false, false, false},
  };
  for (const Row& r : rows) {
    // The screen size is fixed when the app is built, so each row needs a new one.
    TestApp t({.screen_w = r.w, .screen_h = r.h});
    Object* cam = t.world().create_object("Main Camera");
    // The helpers take no camera argument, so the tagged camera has to exist before the first
    // call.
    cam->set_tag("MainCamera");
    cam->add_component<Camera>();
    const float a = CameraUtils::GetCameraAspectRatio();
    EXPECT_FLOAT_EQ(a, r.rounded) << r.w << "x" << r.h;
    EXPECT_EQ(CameraUtils::IsWidestScreen(), r.widest) << r.w << "x" << r.h;
    EXPECT_EQ(CameraUtils::IsWideWidthScreen(), r.wide) << r.w;
    EXPECT_EQ(CameraUtils::IsHD(), r.hd) << r.w;
    EXPECT_EQ(CameraUtils::IsNarrowWidthTablet(), r.narrow_tablet) << r.w;
    EXPECT_EQ(CameraUtils::Is4By3Screen(), r.four_three) << r.w;
    EXPECT_EQ(CameraUtils::IsNarrowWidthTablet_2(), r.narrow2) << r.w;
  }
}

TEST(ExtensionMethods, TextColourRemap) {
  EXPECT_EQ(ExtensionMethods::FirstCharToUpper("ba"), "Ba");
  EXPECT_EQ(ExtensionMethods::FirstCharToUpper(""), "");
  EXPECT_EQ(ExtensionMethods::FirstCharToUpper("a"), "A");
  // Only the first letter changes; the rest of the enum name stays lower case.
  EXPECT_EQ(ExtensionMethods::FirstCharToUpper(Enum<ActiveLetter>::name(ActiveLetter::haaa)), "Haaa");
  EXPECT_EQ(ExtensionMethods::ToColor("Red"), Color::red());
  EXPECT_EQ(ExtensionMethods::ToColor("nocolour"), Color::white());  // not a colour: white, logged
  EXPECT_FLOAT_EQ(ExtensionMethods::Remap(0.5f, 0, 1, 0, 10), 5.0f);
  EXPECT_FLOAT_EQ(ExtensionMethods::Remap(2, 0, 1, 0, 10), 20.0f);  // no clamping
  // The gap of 0.5 is above 0.1 yet passes, because the tolerance is a fraction of the start
  // value: 10 * 0.1 allows 1.
  EXPECT_TRUE(ExtensionMethods::Approximately(Vec2{10, 10}, Vec2{10.5f, 9.5f}, 0.1f));
  EXPECT_FALSE(ExtensionMethods::Approximately(Vec2{0, 10}, Vec2{0.001f, 10}, 0.1f));   // zero start demands equality
  EXPECT_FALSE(ExtensionMethods::Approximately(Vec2{-1, 10}, Vec2{-1, 10}, 0.1f));      // a negative start fails
}

TEST(Collections, ShufflesAndShifts) {
  // A fixed seed, set before the first draw, keeps the statistical checks below from varying
  // between runs.
  eng::random().seed(11);
  // The single-cycle shuffle moves every element; of two it always swaps them.
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<int> v{0, 1, 2, 3, 4, 5};
    CollectionsUtils::Shuffle(v);
    for (int i = 0; i < 6; ++i) ASSERT_NE(v[static_cast<size_t>(i)], i);
    std::vector<int> two{0, 1};
    CollectionsUtils::Shuffle(two);
    ASSERT_EQ(two, (std::vector<int>{1, 0}));
  }
  // The uniform shuffle keeps two elements in order about half of the time, and every
  // permutation of three appears about equally often.
  int kept = 0;
  std::map<std::vector<int>, int> perms;
  for (int trial = 0; trial < 6000; ++trial) {
    std::vector<int> two{0, 1};
    IListExtensions::Shuffle(two);
    // The comparison adds 1 when the pair kept its order.
    kept += two[0] == 0;
    std::vector<int> three{0, 1, 2};
    IListExtensions::Shuffle(three);
    ++perms[three];
  }
  // Half of 6000 is 3000, with a standard deviation near 39, so 200 leaves about five deviations
  // of room.
  EXPECT_NEAR(kept, 3000, 200);
  // Needed beside the loop below, which sees only permutations that came up: all 3! = 6 must be
  // present.
  EXPECT_EQ(perms.size(), 6u);
  for (auto& [p, n] : perms) EXPECT_NEAR(n, 1000, 150);

  // Pointer elements let a vacated slot be told apart, as it becomes null.
  std::vector<const char*> abc{"a", "b", "c"};
  CollectionsUtils::ShiftLeft(abc, 1);
  EXPECT_STREQ(abc[0], "b");
  EXPECT_STREQ(abc[1], "c");
  EXPECT_EQ(abc[2], nullptr);
  std::vector<const char*> r{"a", "b", "c"};
  // "a" moves from index 0 to 2, while "b" and "c" drop off the end.
  CollectionsUtils::ShiftRight(r, 2);
  EXPECT_EQ(r[0], nullptr);
  EXPECT_EQ(r[1], nullptr);
  EXPECT_STREQ(r[2], "a");
  std::vector<const char*> over{"a", "b"};
  CollectionsUtils::ShiftLeft(over, 5);  // more than the count: everything empties, nothing is written past the end
  EXPECT_EQ(over, (std::vector<const char*>{nullptr, nullptr}));
  // With equal bounds the single possible result is the bound itself.
  EXPECT_EQ(Vennrit::Utils::RandomUtils::GenerateRandom(3, 3), 3);
}

TEST(Splines, BezierSplineEvaluation) {
  TestApp t({.types = {register_game_types}});
  auto* s = t.world().create_object("S")->add_component<BezierSpline>();
  // The offset of 10 shows that GetPoint answers in world space, while the points themselves stay
  // local.
  s->transform().set_position({10, 0, 0});
  // Seven points make (7 - 1) / 3 = 2 cubic curves that share points[3]; modes holds one entry per
  // joint, so three.
  s->points = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 0}};
  s->modes = {BezierControlPointMode::Free, BezierControlPointMode::Free, BezierControlPointMode::Free};
  EXPECT_EQ(s->CurveCount(), 2);
  EXPECT_EQ(s->GetPoint(1), Vec3(16, 0, 0));
  // Parameters outside 0 to 1 are clamped to the ends: 5 gives 6 + 10 = 16, and -1 gives 0 + 10.
  EXPECT_EQ(s->GetPoint(5), Vec3(16, 0, 0));
  EXPECT_EQ(s->GetPoint(-1), Vec3(10, 0, 0));
  EXPECT_EQ(s->GetPoint(0.5f), Vec3(13, 0, 0));  // the shared joint
  // The start tangent runs from (0,0,0) to the handle (1,1,0); normalised, x and y are each the
  // root of one half.
  const Vec3 d = s->GetDirection(0);
  EXPECT_NEAR(d.x, std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(d.y, std::sqrt(0.5f), 1e-5);
  // Moving a joint moves its handles; a mirrored joint mirrors the fixed handle.
  s->SetControlPoint(3, {3, 1, 0});
  EXPECT_EQ(s->points[2], Vec3(2, 2, 0));
  EXPECT_EQ(s->points[4], Vec3(4, 0, 0));
  s->SetControlPointMode(3, BezierControlPointMode::Mirrored);
  EXPECT_EQ(s->points[4], Vec3(4, 0, 0));  // joint (3,1) + ((3,1) - (2,2))
  s->Reset();
  EXPECT_EQ(s->points.size(), 4u);
  // A curve adds three points, as its first is the joint already there: 4 + 3 = 7 points, two
  // curves, three modes.
  s->AddCurve();
  EXPECT_EQ(s->points.back(), Vec3(7, 0, 0));
  EXPECT_EQ(s->modes.size(), 3u);
}

TEST(Splines, WalkerModesOnTheClock) {
  TestApp t({.types = {register_game_types}});
  auto* s = t.world().create_object("S")->add_component<BezierSpline>();
  // Evenly spaced points on a line make x equal to 3 * progress, so position can be checked from
  // progress.
  s->points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  auto* w = t.world().create_object("W")->add_component<SplineWalker>();
  w->spline = Handle<BezierSpline>(s);
  w->duration = 2;
  w->mode = SplineWalkerMode::PingPong;
  w->canFollow = true;
  // 120 steps cover the duration of 2 seconds, one full pass; the next 120 bring the walker back.
  t.step(120);
  EXPECT_NEAR(w->progress, 1.0f, 1e-4);
  EXPECT_NEAR(w->transform().position().x, 3.0f, 1e-3);
  t.step(120);
  EXPECT_NEAR(w->progress, 0.0f, 1e-4);
  w->mode = SplineWalkerMode::Once;
  // The return pass ran backward, so the direction is set forward again before the Once run.
  w->goingForward = true;
  // 300 steps is 5 seconds, well past the duration. Once must stop at exactly 1, hence the check
  // without a tolerance.
  t.step(300);
  EXPECT_EQ(w->progress, 1.0f);
}

TEST(Splines, DecoratorPlacesCopiesAlongTheSpline) {
  TestApp t({.types = {register_game_types}});
  t.add_scene("S", R"({"format": 1, "objects": [
    {"id": 1, "name": "Spline", "components": [{"id": 2, "type": "BezierSpline", "fields": {
       "points": [[0,0,0],[2,0,0],[4,0,0],[6,0,0]], "modes": ["Free", "Free"]}}]},
    {"id": 3, "name": "A"}, {"id": 4, "name": "B"}, {"id": 5, "name": "C"},
    {"id": 6, "name": "Deco", "components": [{"id": 7, "type": "SplineDecorator", "fields": {
       "spline": {"ref": 2}, "frequency": 2, "items": [{"ref": 3}, {"ref": 4}, {"ref": 5}]}}]}]})");
  ASSERT_TRUE(t.load("S").ok);
  Transform& deco = t.world().find_by_name("Deco")->transform();
  // Frequency 2 times 3 items gives 6 copies, already placed by the load since no step has run.
  // The assert also guards the child lookups below.
  ASSERT_EQ(deco.child_count(), 6);
  // Copy k sits at k/6 of the spline, so x runs from 0 to 5 and the far end at 6 stays empty.
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(deco.child(k)->position().x, 6.0f * k / 6.0f, 1e-4) << k;
  EXPECT_EQ(deco.child(1)->object()->name(), "B(Clone)");
}
