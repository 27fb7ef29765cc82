/*
 * Drags a UI element by polling the pointer. The down event sets mouseDown, update() converts the
 * pointer's pixels to a world position while it is set, and the up event tweens the element to the
 * local position stored in on_create. canDrag gates both events and freezeItem blocks
 * ResetPosition, so Freeze and UnFreeze switch the two flags together.
 */
#include "framework/bases/UIDraggableItem.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/tween/tween.h"

void UIDraggableItem::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("itemId", itemId);
  b.field("freezeItem", freezeItem);
  b.field("canDrag", canDrag);
  b.field("mouseDown", mouseDown);
  b.field("originalPos", originalPos);
  b.field("originalLocalPos", originalLocalPos);
}

void UIDraggableItem::on_create() {
  originalPos = transform().position();
  originalLocalPos = transform().local_position();
}

void UIDraggableItem::update() {
  if (!mouseDown) return;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  const eng::Vec2 px = eng::Input::get().position();
  const eng::Vec3 p = cam->screen_to_world({px.x, px.y, 0});
  // The element lies on the world plane z = 0 while dragged, whatever the camera's depth.
  transform().set_position({p.x, p.y, 0});
}

void UIDraggableItem::ResetPosition(bool localPosition, bool tween, float resetSpeed, eng::Ease ease, float delay) {
  if (freezeItem) return;
  if (!tween) {
    if (localPosition) transform().set_local_position(originalLocalPos);
    else transform().set_position(originalPos);
    return;
  }
  // The tween ends at z = 0, whereas the untweened branch above restores the stored z.
  if (localPosition)
    eng::tweens().move_local(transform(), {originalLocalPos.x, originalLocalPos.y, 0}, resetSpeed).ease(ease).delay(delay);
  else
    eng::tweens().move(transform(), {originalPos.x, originalPos.y, 0}, resetSpeed).ease(ease).delay(delay);
}

void UIDraggableItem::on_ui_pointer_down(const eng::UiPointerEvent&) {
  if (canDrag) mouseDown = true;
}

void UIDraggableItem::on_ui_pointer_up(const eng::UiPointerEvent&) {
  if (!canDrag) return;
  mouseDown = false;
  ResetPosition(true, true, 0.3f, eng::Ease::Linear, 0.2f);
}

void UIDraggableItem::Freeze() {
  // Freeze has to clear this itself: once canDrag is off the up event returns early, and update()
  // would go on following the finger.
  mouseDown = false;
  freezeItem = true;
  canDrag = false;
}

void UIDraggableItem::UnFreeze() {
  freezeItem = false;
  canDrag = true;
}
