// Two prototypes of the rope swing family, driven by nothing in the game; sample scenes may carry
// them.
// - TestJumpToRope: on the Space key the body leaps for 0.75 s along a quadratic arc to ropeEnd, the
//   apex above the midpoint by the body's vertical speed clamped to 3..7; there it hangs from a hinge
//   (limits -100 to -60 degrees, added at the first attachment) and ropeEnd becomes nextRope. Once
//   hanging a new leap needs a horizontal speed of -1 or less.
// - TestHandSwitch: on the first touch both hand renderers get cutoutMaterial and both replacement
//   hand objects are shown.
// Our choice: the hinge anchors are those of the rope swing ((0, 1) on the body, (0, -0.55) on the
// rope end); a key press with no ropeEnd does nothing.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class Material;
class Renderer;
class RigidBody;
}  // namespace eng

class TestJumpToRope : public eng::Component {
  ENG_COMPONENT(TestJumpToRope, eng::Component)
 public:
  eng::Handle<eng::RigidBody> rigidBody;
  eng::Handle<eng::Transform> ropeEnd;
  eng::Handle<eng::Transform> nextRope;

  eng::Vec2 startPos{};
  eng::Vec2 midPos{};
  float startTime = 0.0f;
  bool jumping = false;
  bool hanging = false;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  void on_physics_step() override;

 private:
  eng::Vec2 Target() const;
};

class TestHandSwitch : public eng::Component {
  ENG_COMPONENT(TestHandSwitch, eng::Component)
 public:
  eng::Handle<eng::Renderer> leftHand;
  eng::Handle<eng::Renderer> rightHand;
  std::shared_ptr<eng::Material> cutoutMaterial;
  eng::Handle<eng::Object> leftHandReplacement;
  eng::Handle<eng::Object> rightHandReplacement;
  bool switched = false;

  void describe(eng::FieldBinder& b) override;
  void update() override;
};
