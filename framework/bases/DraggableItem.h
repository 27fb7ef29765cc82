// The base of a dragged 2D object: it follows the finger while pressed and, when released, slides
// back home. The release comes to the pressed object wherever the finger is.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "framework/bases/ObjectBase.h"

namespace Vennrit {

class DraggableItem : public ObjectBase {
  ENG_COMPONENT(DraggableItem, ObjectBase)
 public:
  int itemId = 0;
  bool mouseDown = false;
  bool canDrag = true;
  eng::Vec3 originalPos{};
  eng::Vec3 originalLocalPos{};
  eng::Vec2 mousePos{};
  eng::Vec3 worldPos{};

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;
  virtual void FollowMouse();
  virtual void ResetPosition(bool localPosition, bool tween, float resetSpeed, eng::Ease ease, float delay,
                             std::function<void()> onResetCompleted);
  bool wants_pointer() const override { return true; }
  void on_pointer_press() override;
  void on_pointer_release() override;
  void on_pointer_tap() override {}
  virtual void OnResetCompleted() {}

  static void reflect(eng::ClassBuilder<DraggableItem>& b) {
    b.method("FollowMouse", &DraggableItem::FollowMouse).method("OnResetCompleted", &DraggableItem::OnResetCompleted);
  }
};

// The base of a drop target; subclasses decide what a drop means.
class DroppableItem : public ObjectBase {
  ENG_COMPONENT(DroppableItem, ObjectBase)
 public:
  int itemId = 0;
  void describe(eng::FieldBinder& b) override;
  void on_trigger_enter(const eng::ContactInfo& other) override;
};

}  // namespace Vennrit
