// One item of the memory sequence game: a tap on its collider selects it by its index among the
// current stage's items (written by the manager at each stage set-up).
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class Shared_MemorySequenceItem : public eng::Component {
  ENG_COMPONENT(Shared_MemorySequenceItem, eng::Component)
 public:
  int value = 0;

  void describe(eng::FieldBinder& b) override { b.field("value", value); }
  bool wants_pointer() const override { return true; }
  void on_pointer_tap() override { OnClickAction(); }
  // Selects this item on the scene's manager.
  void OnClickAction();
  void SetValue(int v) { value = v; }
  static void reflect(eng::ClassBuilder<Shared_MemorySequenceItem>& b) {
    b.method("OnClickAction", &Shared_MemorySequenceItem::OnClickAction).method("SetValue", &Shared_MemorySequenceItem::SetValue);
  }
};
