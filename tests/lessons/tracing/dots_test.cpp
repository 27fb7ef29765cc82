// The dot-collecting tracing on its own scene's content: dots are collected by the pen's trigger
// and on its way between frames, a release with a dot untouched fails and keeps what was collected,
// the last dot completes the stroke.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/game_registry.h"
#include "lessons/tracing/dots/DotTracing.h"
#include "support/test_app.h"

namespace {

struct DotScene {
  eng::TestApp t{{.types = {register_game_types}}};
  DotScene() {
    t.load("DotTracing");
    t.step(3);
  }
  SymbolController* form() { return t.world().find_first<SymbolController>(); }
  void drag(const std::vector<TexturePartController*>& dots, size_t from, size_t to) {
    t.press_world(dots[from]->transform().position());
    t.step(2);
    for (size_t i = from; i < to; ++i) {
      const eng::Vec3 a = dots[i]->transform().position(), b = dots[i + 1]->transform().position();
      for (int k = 1; k <= 4; ++k) {
        t.move_world(a + (b - a) * (k / 4.0f));
        t.step();
      }
    }
    t.step(2);
    t.pointer_up();
    t.step(2);
  }
};

}  // namespace

TEST(DotTracing, AReleaseWithADotUntouchedFailsAndTheLastDotCompletesTheStroke) {
  DotScene s;
  SymbolController* form = s.form();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->started());
  const auto dots = form->getDotsInActivePart();
  ASSERT_GE(dots.size(), 3u);
  s.drag(dots, 0, dots.size() - 2);
  EXPECT_TRUE(s.t.log().contains("Trace part failed!!!"));
  EXPECT_FALSE(s.t.log().contains("SET COLORED PART"));
  for (size_t i = 0; i + 1 < dots.size(); ++i) EXPECT_TRUE(dots[i]->getIsCollected()) << i;
  EXPECT_FALSE(dots.back()->getIsCollected());
  EXPECT_EQ(form->activePartIndex, 0);
  s.drag(dots, dots.size() - 1, dots.size() - 1);
  EXPECT_TRUE(s.t.log().contains("SET COLORED PART"));
  EXPECT_EQ(form->activePartIndex, 1);
  EXPECT_TRUE(form->listLines.empty());  // the stroke's free lines are gone
}

TEST(DotTracing, AFingerThatJumpsFromDotToDotCollectsEveryDotOnItsWay) {
  // One move a frame from each dot to the next but one: the dots between are only passed over.
  DotScene s;
  SymbolController* form = s.form();
  ASSERT_NE(form, nullptr);
  const auto dots = form->getDotsInActivePart();
  ASSERT_GE(dots.size(), 5u);
  s.t.press_world(dots[0]->transform().position());
  s.t.step(2);
  for (size_t i = 2; i < dots.size() + 1; i += 2) {
    s.t.move_world(dots[std::min(i, dots.size() - 1)]->transform().position());
    s.t.step();
  }
  s.t.pointer_up();
  s.t.step(2);
  for (size_t i = 0; i < dots.size(); ++i) EXPECT_TRUE(dots[i]->getIsCollected()) << i;
  EXPECT_FALSE(s.t.log().contains("Trace part failed!!!"));
  EXPECT_EQ(form->activePartIndex, 1);
}

TEST(DotTracing, FormCompletionPopsItsPiecesThenTheNextFormSlidesInUntilTheLast) {
  DotScene s;
  eng::Object* letters = s.t.world().find_by_name("Letters");
  ASSERT_NE(letters, nullptr);
  auto* counter = letters->get_component<LettersCounter>();
  ASSERT_NE(counter, nullptr);
  ASSERT_EQ(counter->symbolController.size(), 5u);
  // Traces every stroke of the form being shown, each in one drag over all its dots.
  auto trace_form = [&](SymbolController* form) {
    const int strokes = static_cast<int>(form->listParts.size());
    for (int k = 0; k < strokes && form->activePartIndex == k; ++k) {
      const auto dots = form->getDotsInActivePart();
      if (dots.empty()) break;
      s.drag(dots, 0, dots.size() - 1);
    }
  };
  SymbolController* first = counter->symbolController[0].get();
  const int before = s.t.log().count("onShowSymbol");
  trace_form(first);
  ASSERT_EQ(s.t.log().count("onShowSymbol"), before + 1);
  // The completion runs from the frame the last stroke was done: a dot piece every 0.23 s from 0.3 s,
  // then 0.6 s later the picture pieces pop in (part i after i x 0.1 s, 0.375 s each), the clip 1 s
  // later and the driver 1.5 s after that.
  const auto dots = first->listAnimatedParts.size();
  ASSERT_GE(dots, 2u);
  const double pieces = 0.3 + static_cast<double>(dots - 1) * 0.23 + 0.6;
  auto* animal = first->object()->get_component_in_children<AnimalPartsController>();
  ASSERT_NE(animal, nullptr);
  ASSERT_EQ(animal->listParts.size(), 3u);
  eng::Object* piece = animal->listParts[2].get();
  ASSERT_NE(piece, nullptr);
  s.t.run_seconds(pieces - 0.1);
  EXPECT_NEAR(piece->transform().lossy_scale().x, 0, 1e-4);
  EXPECT_FALSE(s.t.log().contains("OnSymbolCompleted"));
  s.t.run_seconds(0.1 + 0.2 + 0.375 + 0.05);
  // The pieces show on the screen: nothing above them is left at scale 0.
  EXPECT_NEAR(piece->transform().lossy_scale().x, animal->defScale.x, 0.02);
  s.t.run_seconds(2.5 - 0.2 - 0.375 - 0.05 - 0.05);
  EXPECT_FALSE(s.t.log().contains("OnSymbolCompleted"));
  s.t.run_seconds(0.1);
  EXPECT_TRUE(s.t.log().contains("OnSymbolCompleted"));
  SymbolController* second = counter->symbolController[1].get();
  ASSERT_NE(second, nullptr);
  s.t.run_seconds(0.45);
  EXPECT_TRUE(s.t.log().contains("Enable Next Symbol"));
  EXPECT_FALSE(first->object()->active_self());
  s.t.run_seconds(0.45);
  const eng::Vec3 at = second->transform().position(), sc = second->transform().local_scale();
  EXPECT_NEAR(at.x, 0, 1e-3);
  EXPECT_NEAR(at.y, -0.38, 1e-3);
  EXPECT_NEAR(sc.x, 1, 1e-3);
  // The other four forms, one after the other; after the last only "Done with all Symbols".
  for (size_t k = 1; k < 5; ++k) {
    SymbolController* form = counter->symbolController[k].get();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->object()->active_self()) << k;
    trace_form(form);
    s.t.run_seconds(0.3 + static_cast<double>(form->listAnimatedParts.size()) * 0.23 + 0.6 + 2.5 + 1);
  }
  EXPECT_EQ(s.t.log().count("OnSymbolCompleted"), 5);
  EXPECT_EQ(s.t.log().count("Enable Next Symbol"), 4);
  EXPECT_EQ(s.t.log().count("Done with all Symbols"), 1);
}
