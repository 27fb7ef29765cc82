// The base of a tapped 2D object: a completed tap (press and release over its collider) calls OnClicked.
#pragma once

#include "framework/bases/ObjectBase.h"

class ClickableItem : public Vennrit::ObjectBase {
  ENG_COMPONENT(ClickableItem, Vennrit::ObjectBase)
 public:
  bool mouseDown = false;
  bool wants_pointer() const override { return true; }
  void on_pointer_tap() override { OnClicked(); }
  virtual void OnClicked() {}
  static void reflect(eng::ClassBuilder<ClickableItem>& b) { b.method("OnClicked", &ClickableItem::OnClicked); }
};
