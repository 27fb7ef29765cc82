// The base of a tapped UI element: a pointer up that follows a pointer down on it is a click.
#pragma once

#include "engine/scene/field_binder.h"
#include "engine/ui/selectable.h"
#include "framework/bases/ObjectBase.h"

class UIClickableItem : public Vennrit::ObjectBase, public eng::UiPointerHandler {
  ENG_COMPONENT(UIClickableItem, Vennrit::ObjectBase)
 public:
  bool mouseDown = false;

  void describe(eng::FieldBinder& b) override {
    Super::describe(b);
    b.field("mouseDown", mouseDown);
  }
  bool handles_ui_down() const override { return true; }
  bool handles_ui_up() const override { return true; }
  void on_ui_pointer_down(const eng::UiPointerEvent&) override { mouseDown = true; }
  void on_ui_pointer_up(const eng::UiPointerEvent&) override {
    if (!mouseDown) return;
    mouseDown = false;
    OnClicked();
  }
  virtual void OnClicked() {}
};
