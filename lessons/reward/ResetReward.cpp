/*
 * Passes a tap on the take-off control to the base class, logs it, and then clicks the
 * UIButtonAnimator on the same object if there is one.
 */
#include "lessons/reward/ResetReward.h"

#include "engine/core/log.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "framework/ui/UIButtonAnimator.h"

void ResetReward::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("costumeType", costumeType);
}

void ResetReward::on_create() { startPoint = eng::Handle<eng::Transform>(&transform()); }

void ResetReward::on_pointer_tap() {
  ClickableItem::on_pointer_tap();
  eng::log_info("Clicked", path());
  if (auto* a = object()->get_component<Vennrit::UIButtonAnimator>()) a->OnClick();
}
