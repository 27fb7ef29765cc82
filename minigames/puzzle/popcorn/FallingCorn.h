// One piece of popcorn: its flight from the machine, the pop and the fall, and its tap (the
// thrown-letter flight, picture and answer are the kit's, SeedFlight.h).
// - FallingCorn.MoveToEndPos(ToPos1, ToPos2): the targets are stored; the flight is set up once:
//   the arc's control point is the midpoint of the item and ToPos1, 4 higher (z 0), and the item
//   flies at two thirds of its scale. Every frame of the first second the body moves to
//   Bezier2(its own position now, midPos, the landing point now, timer) and the item turns by
//   timer x 30 degrees more. On the first frame after it: the rotation resets, the popped picture
//   returns, the pop sound and the right-answer particle play, the scale eases back (0.4 s,
//   in-out-back) and one push (Nudge: (u.x x 20, -175) + Dir, u inside the unit circle) starts the
//   fall. From then on a resting piece (squared speed below 0.0001) is pushed down by (0, -150).
// - SelectCorn.OnClicked is the kit's tap answer with the right-answer particle.
// Our choice (a mend): a popped piece that has fallen more than FallingCorn::kBelowScreen below the
// main camera's view is destroyed, so untapped pieces do not pile up for the rest of the game.
#pragma once

#include <vector>

#include "engine/routine/routine.h"
#include "framework/bases/ClickableItem.h"
#include "minigames/kits/thrown_letters/SeedFlight.h"

namespace eng {
class Transform;
}  // namespace eng

class FallingCorn : public thrown_letters::SeedFlight {
  ENG_COMPONENT(FallingCorn, thrown_letters::SeedFlight)
 public:
  static constexpr float kBelowScreen = 3.0f;

  void update() override;

  void MoveToEndPos(eng::Transform* ToPos1, const std::vector<eng::Handle<eng::Transform>>& ToPos2);
  eng::Routine Nudge();
  void StartNudgeBubbel() { start_routine(Nudge()); }
  static void reflect(eng::ClassBuilder<FallingCorn>& b) { b.method("StartNudgeBubbel", &FallingCorn::StartNudgeBubbel); }

 private:
  void Pop();
};

class SelectCorn : public ClickableItem {
  ENG_COMPONENT(SelectCorn, ClickableItem)
 public:
  void OnClicked() override;
  void DDestroy();
  static void reflect(eng::ClassBuilder<SelectCorn>& b) { b.method("DDestroy", &SelectCorn::DDestroy); }
};
