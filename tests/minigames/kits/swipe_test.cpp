// The swipe reader the swipe games share: the press-frame rules and the axis judgement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames/kits/swipe/Swipe.h"
#include "tests/minigames/kits/kit_fixture.h"

using kit_fixture::Kit;

namespace {

// Reads a swipe every frame under one pair of rules and records whether the frame was measured.
class SwipeProbe : public eng::Component {
  ENG_COMPONENT(SwipeProbe, eng::Component)
 public:
  bool pressFrameCounts = false, releaseEndsPress = false;
  eng::Vec2 first{}, second{}, current{};
  bool measure = false;
  std::vector<bool> measured;
  void update() override {
    measured.push_back(kits::TrackSwipe({first, second, current, measure}, pressFrameCounts, releaseEndsPress));
  }
};

}  // namespace

TEST(Swipe, ThePressFrameAndAReleaseInItFollowTheGamesRules) {
  // (press frame measured, release in the press frame ends it): the horse race, the tree jumping,
  // the sled lanes.
  struct Case {
    bool frameCounts, releaseEnds;
    bool pressFrameMeasured, measuringAfterTap;
  };
  const Case cases[] = {{true, true, true, false}, {false, true, false, false}, {false, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frameCounts) + std::to_string(c.releaseEnds));
    Kit k;
    SwipeProbe* p = k.with<SwipeProbe>("Probe");
    p->pressFrameCounts = c.frameCounts;
    p->releaseEndsPress = c.releaseEnds;
    k.step();
    // A press, then a move: the way is measured from the press's place.
    k.t.pointer_down({100, 100});
    k.step();
    EXPECT_EQ(p->measured.back(), c.pressFrameMeasured);
    k.t.pointer_move({180, 130});
    k.step();
    EXPECT_TRUE(p->measured.back());
    EXPECT_EQ(p->current, (eng::Vec2{80, 30}));
    k.t.pointer_up();
    k.step();
    EXPECT_FALSE(p->measure);
    // A press released within its own frame.
    k.t.pointer_down({300, 300});
    k.t.pointer_up();
    k.step();
    EXPECT_EQ(p->measure, c.measuringAfterTap);
  }
}

TEST(Swipe, AxisNeedsTheThresholdPassedStrictly) {
  using kits::SwipeAxis;
  struct Case {
    eng::Vec2 d;
    SwipeAxis axis;
  };
  const Case cases[] = {{{0, 61}, SwipeAxis::Up},     {{0, 60}, SwipeAxis::None},    {{59, 61}, SwipeAxis::Up},
                        {{60, 61}, SwipeAxis::None},  {{-61, 0}, SwipeAxis::Left},   {{-61, -59}, SwipeAxis::Left},
                        {{61, 59}, SwipeAxis::Right}, {{61, 60}, SwipeAxis::None},   {{0, -120}, SwipeAxis::None},
                        {{-61, 61}, SwipeAxis::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.d.x) + "," + std::to_string(c.d.y));
    EXPECT_EQ(kits::AxisSwipe(c.d, 60), c.axis);
  }
}
