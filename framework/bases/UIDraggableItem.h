// The base of a dragged UI element: it follows the finger while pressed, slides home when released,
// and can be frozen in place.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/ui/selectable.h"
#include "framework/bases/ObjectBase.h"

class UIDraggableItem : public Vennrit::ObjectBase, public eng::UiPointerHandler {
  ENG_COMPONENT(UIDraggableItem, Vennrit::ObjectBase)
 public:
  int itemId = 0;
  bool freezeItem = false;
  bool canDrag = true;
  bool mouseDown = false;
  eng::Vec3 originalPos{};
  eng::Vec3 originalLocalPos{};

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;
  virtual void ResetPosition(bool localPosition, bool tween, float resetSpeed, eng::Ease ease, float delay);
  bool handles_ui_down() const override { return true; }
  bool handles_ui_up() const override { return true; }
  void on_ui_pointer_down(const eng::UiPointerEvent&) override;
  void on_ui_pointer_up(const eng::UiPointerEvent&) override;
  virtual void Freeze();
  virtual void UnFreeze();

  static void reflect(eng::ClassBuilder<UIDraggableItem>& b) {
    b.method("Freeze", &UIDraggableItem::Freeze).method("UnFreeze", &UIDraggableItem::UnFreeze);
  }
};
