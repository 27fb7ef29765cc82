// One piece of popcorn: its flight from the machine, the pop and the fall; its popped picture and
// end-of-game hiding; and its tap answer.
// - FallingCorn.MoveToEndPos(ToPos1, ToPos2): the targets are stored; the flight is set up once:
//   the arc's control point is the midpoint of the item and ToPos1, 4 higher (z 0), and the item
//   flies at two thirds of its scale. Every frame of the first second the body moves to
//   Bezier2(its own position now, midPos, the landing point now, timer) and the item turns by
//   timer x 30 degrees more. On the first frame after it: the rotation resets, the popped picture
//   returns, the pop sound and the right-answer particle play, the scale eases back (0.4 s,
//   in-out-back) and one push (Nudge: (u.x x 20, -175) + Dir, u inside the unit circle) starts the
//   fall. From then on a resting piece (squared speed below 0.0001) is pushed down by (0, -150).
// - CornSeed records its renderer's sprite at its first frame (SetPopCornImage puts it back) and
//   hides its item when RaaGameManager.OnStopGame is raised (joined at its first frame when a
//   manager is registered, left when disabled).
// - SelectCorn.OnClicked (a completed tap): the pop sound and the item's own answer particle; a
//   wrong piece shows the wrong particle, reports OnIncorrect(1) and plays the wrong sound; a right
//   one shows the right particle, sends a trail from its position (2.44 s), scores, and plays the
//   letter then the correct sound. Then its collider and renderer go off and "DDestroy" removes it
//   1 s later.
// Our choice (a mend): a popped piece that has fallen more than FallingCorn::kBelowScreen below the
// main camera's view is destroyed, so untapped pieces do not pile up for the rest of the game.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/bases/ClickableItem.h"

namespace eng {
class RigidBody;
class Transform;
}  // namespace eng
class CornSeed;

namespace popcorn {
// The flight fields a popcorn piece and a bone share (the bone's midPos is its aim point), their
// first-frame lookups (the body and the CornSeed of the object) and the quadratic Bezier point.
class SeedFlight : public eng::Component {
  ENG_COMPONENT(SeedFlight, eng::Component)
 public:
  bool IsStartMove = false;
  eng::Handle<eng::Transform> FirstPoint;
  std::vector<eng::Handle<eng::Transform>> targetPoint;
  eng::Vec2 Dir{0, -1 / 1.5f};
  eng::Handle<eng::RigidBody> rigidbody;
  eng::Vec3 midPos{};
  float timer = 0;
  bool finishshoot = false;
  eng::Handle<CornSeed> cornSeed;
  eng::Vec3 OrigenalScale{1, 1, 1};

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  static eng::Vec2 Bezier2(eng::Vec2 s, eng::Vec2 p, eng::Vec2 e, float t);
};
}  // namespace popcorn

class FallingCorn : public popcorn::SeedFlight {
  ENG_COMPONENT(FallingCorn, popcorn::SeedFlight)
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

class CornSeed : public eng::Component {
  ENG_COMPONENT(CornSeed, eng::Component)
 public:
  std::shared_ptr<eng::Sprite> PopCornImage;
  eng::Handle<eng::SpriteRenderer> spriteRenderer;

  void on_first_frame() override;
  void on_disable() override;
  void SetPopCornImage();
  void HandleOnStopGameChanged(int);
  static void reflect(eng::ClassBuilder<CornSeed>& b) {
    b.method("SetPopCornImage", &CornSeed::SetPopCornImage).method("HandleOnStopGameChanged", &CornSeed::HandleOnStopGameChanged);
  }

 private:
  eng::EventToken stopToken_ = 0;
  bool subscribed_ = false;
};

class SelectCorn : public ClickableItem {
  ENG_COMPONENT(SelectCorn, ClickableItem)
 public:
  void OnClicked() override;
  void DDestroy();
  static void reflect(eng::ClassBuilder<SelectCorn>& b) { b.method("DDestroy", &SelectCorn::DDestroy); }
};

namespace popcorn {
// The falling push: a force of (u.x x 100 / 5, -175) + dir for one step, u a random point inside
// the unit circle.
void PushDown(eng::RigidBody* body, eng::Vec2 dir);
// The tap answer of a popcorn piece or a bone: `rightParticle` says whether a right answer shows the
// particle manager's right-answer particle.
void AnswerTap(ClickableItem& item, bool rightParticle);
}  // namespace popcorn
