// The dot-collecting tracing on its own scene's content: dots are collected by the pen's trigger,
// a release with a dot untouched fails and keeps what was collected, the last dot completes the
// stroke.
#include <gtest/gtest.h>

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
