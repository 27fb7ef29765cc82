// The pieces on the catch kit's items.
// - EggType: the answer mark of a falling item; with ChangeColor the item's sprite takes `color` on
//   its first frame. GetEggType is TrueEgg only for TrueEgg.
// - FloatBubble.MoveToEndPos(ToPos1, ToPos2): the targets are replaced at every call; the motion is
//   set up once: a drift target index that differs from the current one, a 1.5 s move to ToPos1's
//   x and y (z 0), the scale from a tenth back to full over 2 s, and the drift routine: a force of
//   (-|v.x|, |v.y|) with v random in the circle of radius 100, plus (target - position) / 3, every
//   random 0.5 to 2.5 s until the bubble goes.
//   Our choice (a mend): with one target the index is 0; with none the drift has no pull toward a
//   target (the random part still applies), so the draw can never loop for good.
// - ForceIn3d: when created its sprites (hierarchy order) take sorting order 2 (first) and 3 (the
//   rest). AddForceTo3D(force, Dir): scale to a third, the force (Dir.x, Dir.y) x force on the body,
//   the scale to twice the original over 4.3 s, the local z angle to a whole random value in
//   [-60, 59] degrees over 6 s, and "Changelayer" 1.1 s later (orders 5 and 6).
// - SSpawns: every frame, once `timer` passes `Delay`, a clone of T at InitPos (T + 8 up, 3 left,
//   z 0) under Container, falling to the world point (0, -40, 0) over `speed` s.
#pragma once

#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

namespace eng {
class RigidBody;
class SpriteRenderer;
class Transform;
}  // namespace eng

ENG_ENUM(TypeE, TrueEgg = 0, FalseEgg = 1)

class EggType : public eng::Component {
  ENG_COMPONENT(EggType, eng::Component)
 public:
  TypeE type = TypeE::TrueEgg;
  bool ChangeColor = false;
  eng::Color color = eng::Color::white();

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  TypeE GetEggType() const { return type == TypeE::TrueEgg ? TypeE::TrueEgg : TypeE::FalseEgg; }
};

class FloatBubble : public eng::Component {
  ENG_COMPONENT(FloatBubble, eng::Component)
 public:
  bool IsStartMove = false;
  std::vector<eng::Handle<eng::Transform>> targetPoint;
  int Index = 0;
  eng::Vec2 Dir{};

  void describe(eng::FieldBinder& b) override;
  void MoveToEndPos(eng::Transform* ToPos1, const std::vector<eng::Handle<eng::Transform>>& ToPos2);
  void StartNudgeBubbel();
  static void reflect(eng::ClassBuilder<FloatBubble>& b) { b.method("StartNudgeBubbel", &FloatBubble::StartNudgeBubbel); }

 private:
  eng::Routine NudgeBubbel();
};

class ForceIn3d : public eng::Component {
  ENG_COMPONENT(ForceIn3d, eng::Component)
 public:
  eng::Handle<eng::RigidBody> rigidbody2D;
  std::vector<eng::Handle<eng::SpriteRenderer>> Sprites;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void AddForceTo3D(float force, eng::Vec3 Dir);
  void Changelayer();
  static void reflect(eng::ClassBuilder<ForceIn3d>& b) { b.method("Changelayer", &ForceIn3d::Changelayer); }

 private:
  void SetOrders(int first, int rest);
};

class SSpawns : public eng::Component {
  ENG_COMPONENT(SSpawns, eng::Component)
 public:
  eng::Handle<eng::Transform> T;
  eng::Handle<eng::Transform> Container;
  float Delay = 1.0f;
  float speed = 20.0f;
  float timer = 0.0f;
  eng::Vec2 InitPos{};

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
};
