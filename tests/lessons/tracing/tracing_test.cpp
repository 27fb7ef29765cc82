#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/line_renderer.h"
#include "lessons/tracing/SymbolMainController.h"
#include "lessons/tracing/TracingGuides.h"
#include "lessons/tracing/TracingModels.h"
#include "tests/lessons/tracing/tracing_fixture.h"

using tracing_fixture::Fixture;
using tracing_fixture::Options;

namespace {

constexpr const char* kNoManager = "Tracing form has no SymbolMainController above it";

// Steps until `text` is logged (at most `limit` seconds) and returns the game time it came, or -1.
double logged_at(Fixture& f, const std::string& text, double limit = 8) {
  const double end = f.now() + limit;
  while (f.now() < end) {
    if (f.t.log().contains(text)) return f.now();
    f.t.step();
  }
  return -1;
}

}  // namespace

TEST(TracingForm, ShowsGrowsAddsOnePenAndActivatesItsFirstStroke) {
  Fixture f;
  TracingSymbolController* form = f.form();
  EXPECT_FLOAT_EQ(form->transform().local_scale().x, 0.7f);
  const double t0 = f.now();
  form->showSymbol(1.2f, false);
  f.until(t0 + 0.68);
  EXPECT_EQ(form->pen.get(), nullptr);
  f.until(t0 + 0.72);
  EXPECT_NEAR(form->transform().local_scale().x, 1.2f, 1e-4);
  ASSERT_NE(form->pen.get(), nullptr);
  EXPECT_EQ(form->pen.get()->transform().parent(), &form->transform());
  EXPECT_EQ(form->pen.get()->transform().local_position(), (eng::Vec3{-500, -500, 0}));
  // A second show keeps the one pen.
  eng::Object* pen = form->pen.get();
  EXPECT_FALSE(f.colliderOn(0));
  f.until(t0 + 1.02);
  // Active 0.3 s after the pen: only checkpoint 0 can be hit, the line and the jewel are set.
  TracingSymbolPartController* s = f.stroke();
  EXPECT_NE(s->object()->get_component<TracingPartIsDrawingCheckController>(), nullptr);
  EXPECT_TRUE(f.colliderOn(0));
  for (int n = 1; n < 5; ++n) EXPECT_FALSE(f.colliderOn(n)) << n;
  EXPECT_FLOAT_EQ(s->drawingLine.get()->start_width, 0.3f);
  EXPECT_TRUE(s->jewel.get()->active_self());
  form->showSymbol(1.2f, false);
  f.until(f.now() + 1);
  EXPECT_EQ(form->pen.get(), pen);
}

TEST(TracingStroke, AdvancesOneCheckpointAtATimeWithAFreshPress) {
  Fixture f;
  TracingSymbolController* form = f.form();
  form->showSymbol(1, false);
  // A finger already down when the stroke becomes active draws nothing.
  f.t.press_world(f.at(0));
  f.until(f.now() + 1.1);
  EXPECT_EQ(f.ink(0)->color.a, 0);
  // The ignored hit still made checkpoint 0's star (once).
  EXPECT_EQ(f.stars(), 1);
  f.t.pointer_up();
  f.t.step();
  EXPECT_EQ(form->pen.get()->transform().position(), (eng::Vec3{-500, -500, 0}));
  // Checkpoint 2 first: nothing.
  f.t.press_world(f.at(2));
  f.t.step(2);
  EXPECT_EQ(f.ink(2)->color.a, 0);
  f.t.pointer_up();
  f.t.step();
  // A fresh press on checkpoint 0 reveals its ink inside the mask and opens checkpoint 1, with step
  // clip 1 (its star was made already); checkpoint 1 makes no star, checkpoint 2 does.
  const double press = f.now();
  f.drag(0, 0);
  EXPECT_EQ(f.ink(0)->color.a, 1);
  EXPECT_EQ(f.ink(0)->mask_interaction, eng::MaskInteraction::VisibleInsideMask);
  EXPECT_FALSE(f.colliderOn(0));
  EXPECT_TRUE(f.colliderOn(1));
  EXPECT_GE(f.played("Step1", press), 0);
  f.t.move_world(f.at(1));
  f.t.step();
  EXPECT_EQ(f.stars(), 1);
  EXPECT_EQ(f.stroke()->drawingLine.get()->position_count(), 2);
  // The line's points are the reached checkpoints, not the origin.
  EXPECT_EQ(f.stroke()->drawingLine.get()->get_position(1), f.at(1));
  f.t.move_world(f.at(2));
  f.t.step();
  EXPECT_EQ(f.stars(), 2);
  const double star2 = f.now();
  f.t.move_world(f.at(3));
  f.t.step();
  const int steps = f.plays("Step1") + f.plays("Step2") + f.plays("Step3") + f.plays("Step0");
  f.t.move_world(f.at(4));
  f.t.step();
  // The last checkpoint plays no step; the stroke is finished and reports once.
  EXPECT_EQ(f.plays("Step1") + f.plays("Step2") + f.plays("Step3") + f.plays("Step0"), steps);
  EXPECT_TRUE(f.stroke()->isPartCompleted);
  EXPECT_EQ(f.stroke()->object()->get_component<TracingPartIsDrawingCheckController>(), nullptr);
  EXPECT_EQ(f.plays("Jewel"), 1);
  EXPECT_EQ(form->activePartIndex, 1);
  f.until(f.now() + 0.6);
  EXPECT_EQ(f.stroke()->tracingArrowGuideController.get()->arrow.get()->transform().local_scale(), (eng::Vec3{0, 0, 0}));
  for (auto& d : f.stroke()->listDots) EXPECT_EQ(d.get()->local_scale(), (eng::Vec3{0, 0, 0}));
  // The stars of checkpoints 2 and 4 (two frames apart) last 1.7 s each.
  f.until(star2 + 1.68);
  EXPECT_EQ(f.stars(), 2);
  f.until(star2 + 1.71);
  EXPECT_EQ(f.stars(), 1);
  f.until(star2 + 1.75);
  EXPECT_EQ(f.stars(), 0);
}

TEST(TracingStroke, TheFingersWayCountsTheCheckpointsItPassesInTheirOrderOnly) {
  // The stroke's checkpoints stand at x = 0, 0.6 ... 2.4 (boxes 0.4 across). Each case is a list of
  // frames, each the finger's events in that frame: d down, m move, u up (at a world point).
  struct Ev {
    char kind;
    float x, y;
  };
  using Frames = std::vector<std::vector<Ev>>;
  struct Case {
    const char* what;
    Frames frames;
    int reached;
  } cases[] = {
      {"the whole stroke in one move", {{{'d', 0, 0}}, {{'m', 2.5f, 0}}}, 5},
      {"the whole stroke the wrong way", {{{'d', 2.5f, 0}}, {{'m', -0.3f, 0}}}, 1},
      {"back over its own ink, then on", {{{'d', 0, 0}}, {{'m', 1.3f, 0}}, {{'m', -0.1f, 0}}, {{'m', 2.5f, 0}}}, 5},
      {"round the stroke, not along it", {{{'d', 0, 0}}, {{'m', 1.2f, 2}}, {{'m', 2.5f, 0}}}, 1},
      {"beside the stroke", {{{'d', 0, 0.5f}}, {{'m', 2.5f, 0.5f}}}, 0},
      // A slow frame: the press and the first moves reach the same frame.
      {"down and away in one frame", {{{'d', 0, 0}, {'m', 0.6f, 0.1f}, {'m', 1.2f, 0}}, {{'m', 2.5f, 0}}}, 5},
      {"round a corner in one frame", {{{'d', 0, 0}}, {{'m', 1.2f, 0}, {'m', 1.2f, 2}, {'m', 2.5f, 2}}}, 3},
      {"the end of the stroke in the frame of the lift", {{{'d', 0, 0}}, {{'m', 1.2f, 0}, {'u', 2.5f, 0}}}, 5},
      {"a flick in one frame", {{{'d', 0, 0}, {'m', 1.2f, 0}, {'u', 2.5f, 0}}}, 5},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.form()->showSymbol(1, false);
    f.until(f.now() + 1.1);
    for (const auto& frame : c.frames) {
      for (const Ev& e : frame) {
        const eng::Vec2 px = f.t.world_to_screen({e.x, e.y, 0});
        if (e.kind == 'd') eng::Input::get().queue_down(px);
        if (e.kind == 'm') eng::Input::get().queue_move(px);
        if (e.kind == 'u') eng::Input::get().queue_up_at(px);
      }
      f.t.step();
    }
    // Always the first ones, in order: the next checkpoint is the only one that can be reached.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(f.ink(n)->color.a == 1, n < c.reached) << c.what << ", checkpoint " << n;
    EXPECT_EQ(f.stroke()->isPartCompleted, c.reached == 5) << c.what;
  }
}

TEST(TracingStroke, DotWavesHopTheIndicatorAndStopWhenFinished) {
  Fixture f;
  TracingSymbolController* form = f.form();
  form->showSymbol(1, false);
  f.until(f.now() + 1.0);  // activation at 1.0 s (0.7 + 0.3)
  TracingSymbolPartController* s = f.stroke();
  auto sprite = [&](int j) { return s->listDots[j].get()->object()->get_component<eng::SpriteRenderer>(); };
  EXPECT_EQ(sprite(0)->color, (eng::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(sprite(3)->color, (eng::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(sprite(1)->color, (eng::Color{0, 0, 1, 1}));
  const double a = f.now();
  f.until(a + 0.16);  // dot 3 starts at 0.15 s
  for (int j = 0; j < 4; ++j) EXPECT_EQ(sprite(j)->sprite, s->activeDot) << j;
  f.until(a + 0.37);  // dot 3 ends at 0.15 + 0.2 s
  for (int j = 0; j < 4; ++j) EXPECT_EQ(sprite(j)->sprite, s->defaultDot) << j;
  EXPECT_TRUE(s->is_invoking("bounceDots"));
  f.until(a + 1.06);  // the next wave 1.05 s after the first
  EXPECT_EQ(sprite(0)->sprite, s->activeDot);
  f.drag(0, 4);
  EXPECT_FALSE(s->is_invoking("bounceDots"));
  for (int j = 0; j < 4; ++j) EXPECT_EQ(s->listDots[j].get()->local_scale(), (eng::Vec3{0, 0, 0}));
}

TEST(TracingForm, CompletionTimelineWithPicturesAndVoice) {
  Fixture f;
  TracingSymbolController* form = f.form();
  form->showSymbol(1, false);
  f.until(f.now() + 1.1);
  f.drag(0, 4);
  const double last = f.now() - 1.0 / 60;  // the frame the last checkpoint was reached
  EXPECT_EQ(form->pen.get(), nullptr);
  auto* colored = form->listColoredGameObj[0].get()->object()->get_component<eng::SpriteRenderer>();
  auto* guide = form->listGuides[0].get()->get_component<eng::SpriteRenderer>();
  auto part = [&](int i) { return form->listTexturesGameObj[0].get()->transform().child(i)->local_scale().x; };
  f.until(last + 1.09);
  EXPECT_EQ(part(0), 0);
  f.until(last + 1.1 + 0.075 * 3 + 0.21);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(part(i), 1, 1e-4) << i;
  EXPECT_NEAR(colored->color.a, 1, 1e-4);
  EXPECT_NEAR(guide->color.a, 0, 1e-4);
  EXPECT_NEAR(logged_at(f, kNoManager), last + 5.55, 0.02);
  EXPECT_NEAR(f.played("Reveal"), last + 1.1, 0.02);
  EXPECT_NEAR(f.played("Success"), last + 1.85, 0.02);
  EXPECT_NEAR(f.played("Voice"), last + 4.05, 0.02);
  EXPECT_EQ(f.plays("Jewel"), 1);
}

TEST(TracingForm, SelfTracesInTheDemonstrationWithoutPictures) {
  Fixture f(Options{.strokes = 2});
  TracingSymbolController* form = f.form();
  const double t0 = f.now();
  form->showSymbol(1, true);
  // Each 0.02 s wait lasts two frames of 1/60 s.
  constexpr double kCheckpoint = 2.0 / 60;
  f.until(t0 + 0.7 + 0.5 + 5 * kCheckpoint + 0.01);
  EXPECT_TRUE(f.stroke(0)->isPartCompleted);
  EXPECT_FALSE(f.stroke(1)->isPartCompleted);
  // The second stroke starts 0.45 s later and takes 5 x 0.02 s.
  const double second = f.now();
  while (!f.stroke(1)->isPartCompleted && f.now() < second + 1) f.t.step();
  EXPECT_NEAR(f.now(), second + 0.45 + 5 * kCheckpoint, 0.03);
  const double last = f.now();
  EXPECT_EQ(f.plays("Jewel"), 1);
  EXPECT_NEAR(logged_at(f, kNoManager), last + 4.1, 0.03);
  EXPECT_EQ(f.played("Reveal"), -1);
  EXPECT_NEAR(f.played("Success"), last + 0.4, 0.03);
}

TEST(TracingForm, AStrokeWithoutCheckpointsCompletesAtOnce) {
  Fixture f(Options{.checkpoints = 0, .dots = 0, .voice = false});
  f.form()->showSymbol(1, false);
  f.until(f.now() + 1.05);
  EXPECT_TRUE(f.stroke()->isPartCompleted);
  EXPECT_GE(logged_at(f, kNoManager), 0);
}

TEST(TracingGuides, StepClipsWalkUpAndDown) {
  Fixture f;
  TracingArrowGuideController* g = f.stroke()->tracingArrowGuideController.get();
  std::vector<int> got;
  for (int i = 0; i < 9; ++i) {
    g->playIndecatorStepSfx();
    const auto& r = eng::audio().record().back();
    got.push_back(r.clip.back() - '0');
  }
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2, 3}));
  EXPECT_FLOAT_EQ(g->sfxAudioSource.get()->volume(), 0.65f);
}

TEST(TracingDemonstration, PicksTheRowWhoseFormNamesTheLetter) {
  TracingPlayAutomaticSymbolController d;
  d.initParameters();
  const std::vector<std::pair<std::string, int>> cases = {
      {"Baa", 0}, {"Taa", 7}, {"Ta", 20}, {"Haa", 10}, {"Haaa", 27}, {"Thal", 17}, {"Tha", 26}, {"Sadd", 12}, {"Nope", 0}};
  for (auto& [name, row] : cases) EXPECT_EQ(d.getActiveIndex(name), row) << name;
}
