// The window's pointer filter: one row per raw event, applied in order, with the finger that is the
// pointer carried from row to row.
#include <gtest/gtest.h>

#include "engine/input/touch_filter.h"

using namespace eng;

// Runs one continuous sequence of mouse and finger events through filter_pointer and checks the
// action and the tracked finger after each. Rows depend on the ones before them: "finger 9 lifts"
// gives None only because finger 7 is still held, so a row can't be moved or dropped on its own.
TEST(TouchFilter, RawEventsToThePointerTable) {
  using K = RawPointerKind;
  using A = PointerAction;
  // No finger is an empty optional, not a number, because 0 is a valid id: "finger 0 down" must
  // give Down and 0.
  constexpr std::optional<int64_t> none;
  // The rows fill the event by position: kind, synthesised from touch, left button, finger id.
  const struct Row {
    const char* what;
    RawPointerEvent e;
    A action;
    std::optional<int64_t> finger;  // the pointer's finger after the row
  } rows[] = {
      {"left press", {K::MouseDown}, A::Down, none},
      {"mouse move", {K::MouseMove}, A::Move, none},
      {"left release", {K::MouseUp}, A::Up, none},
      {"right press", {K::MouseDown, false, false}, A::None, none},
      {"right release", {K::MouseUp, false, false}, A::None, none},
      {"finger 7 down", {K::FingerDown, false, true, 7}, A::Down, 7},
      {"its synthesised mouse press", {K::MouseDown, true}, A::None, 7},
      {"its synthesised mouse move", {K::MouseMove, true}, A::None, 7},
      {"finger 7 moves", {K::FingerMove, false, true, 7}, A::Move, 7},
      {"second finger 9 down", {K::FingerDown, false, true, 9}, A::None, 7},
      {"finger 9 moves", {K::FingerMove, false, true, 9}, A::None, 7},
      {"finger 9 lifts", {K::FingerUp, false, true, 9}, A::None, 7},
      {"a real mouse meanwhile", {K::MouseMove}, A::Move, 7},
      {"finger 7 lifts", {K::FingerUp, false, true, 7}, A::Up, none},
      {"its synthesised mouse release", {K::MouseUp, true}, A::None, none},
      {"a stray lift", {K::FingerUp, false, true, 7}, A::None, none},
      {"a stray move", {K::FingerMove, false, true, 3}, A::None, none},
      {"finger 0 down", {K::FingerDown, false, true, 0}, A::Down, 0},
      {"finger -1 down", {K::FingerDown, false, true, -1}, A::None, 0},
      {"finger 0 lifts", {K::FingerUp, false, true, 0}, A::Up, none},
  };
  std::optional<int64_t> finger;
  for (const Row& r : rows) {
    const PointerFilterResult got = filter_pointer(r.e, finger);
    EXPECT_EQ(got.action, r.action) << r.what;
    EXPECT_EQ(got.finger, r.finger) << r.what;
    // Carries over the actual result, not the expected one, so a wrong finger also shows in later
    // rows.
    finger = got.finger;
  }
}
