// What a thrown letter of the popcorn family carries: its flight fields, its popped picture, and the
// tap answer that scores it.
// - SeedFlight: the flight fields a popcorn piece and a bone share (the bone's midPos is its aim
//   point), their first-frame lookups (the body and the CornSeed of the object) and the quadratic
//   Bezier point.
// - CornSeed records its renderer's sprite at its first frame (SetPopCornImage puts it back) and
//   hides its item when RaaGameManager.OnStopGame is raised (joined at its first frame when a
//   manager is registered, left when disabled).
// - AnswerTap (a completed tap on a piece, a bubble or a bone): the pop sound and the item's own
//   answer particle; a wrong item shows the wrong particle, reports OnIncorrect(1) and plays the
//   wrong sound; a right one shows the right particle (when asked), sends a trail from its position
//   (2.44 s), scores, and plays the letter then the correct sound. Then its collider and renderer go
//   off and "DDestroy" removes it 1 s later.
// - PushDown: a force of (u.x x 100 / 5, -175) + dir for one step, u a random point inside the unit
//   circle.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

namespace eng {
class RigidBody;
class Transform;
}  // namespace eng
class ClickableItem;
class CornSeed;

namespace thrown_letters {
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

void PushDown(eng::RigidBody* body, eng::Vec2 dir);
// `rightParticle`: whether a right answer shows the particle manager's right-answer particle.
void AnswerTap(ClickableItem& item, bool rightParticle);

}  // namespace thrown_letters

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
