// Pointer events routed to 2D colliders (Pointer phase).
//
// Rules (our choice, unless a rule names its reason):
// - The pointer's screen point goes through the main camera to a world point; the candidates are the
//   colliders containing it (triggers included, "Ignore Raycast" excluded, disabled colliders and
//   inactive objects excluded).
// - Winner (the tap rule): the object's renderer (its own, else the first in its children; an object
//   without one loses to any with one), highest sorting layer, then highest order, then nearest to
//   the camera along its view axis, then last in hierarchy order. Only the winner's object is pressed.
// - press: to every enabled component of the winner's object whose wants_pointer() is true.
//   release: to the pressed object wherever the pointer is, if it is still active and not
//   destroy-pending (otherwise the press is dropped). tap: after the release, when the winner under
//   the pointer is the pressed collider. A press and a release in one frame give press, release, tap.
// - Collider events follow the world's view of the pointer (Input::pressed(), released()): a press
//   the UI took for a blocking subtree (engine/ui/selectable.h) gives no collider event; otherwise
//   UI pointer events and collider events are independent.
#pragma once

#include <optional>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Collider;
class Object;
class PhysicsWorld;

class ColliderPointerRouter {
 public:
  explicit ColliderPointerRouter(PhysicsWorld& w) : world_(w) {}
  // Installs the hit tester and the screen-point provider in Input.
  void install();
  void run();  // Pointer phase
  void reset();

  // The winning collider under a screen point (null: none or no main camera).
  Collider* collider_at_screen(Vec2 px);
  // The screen point of a collider's centre (through the main camera).
  std::optional<Vec2> screen_point_of(Object& o);

 private:
  PhysicsWorld& world_;
  Handle<Object> pressed_object_;
  Handle<Collider> pressed_collider_;
};

// Orders colliders by the tap rule, winner first.
void sort_by_tap_rule(std::vector<Collider*>& cs);

}  // namespace eng
