// A tapped 2D object whose tap runs the handlers bound in scene data.
#pragma once

#include "engine/scene/event_list.h"
#include "engine/scene/field_binder.h"
#include "framework/bases/ClickableItem.h"

class ClickableSprite : public ClickableItem {
  ENG_COMPONENT(ClickableSprite, ClickableItem)
 public:
  eng::EventList onClick;
  void describe(eng::FieldBinder& b) override {
    Super::describe(b);
    b.field("onClick", onClick);
  }
  void OnClicked() override {
    if (!onClick.empty()) onClick.invoke();
  }
};
