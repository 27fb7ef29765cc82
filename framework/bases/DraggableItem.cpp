/*
 * Moves a pressed object with the finger and sends it home afterwards. A press that canDrag
 * permits only raises mouseDown; update() then does the moving until the release clears the flag
 * and starts a tween to the local position stored in on_create. The drop target defined here logs
 * the draggable items that enter its trigger.
 */
#include "framework/bases/DraggableItem.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/tween/tween.h"
#include "framework/utils/RandomUtils.h"

namespace Vennrit {

void DraggableItem::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("itemId", itemId);
  b.field("mouseDown", mouseDown);
  b.field("canDrag", canDrag);
  b.field("originalPos", originalPos);
  b.field("originalLocalPos", originalLocalPos);
  b.field("mousePos", mousePos);
  b.field("worldPos", worldPos);
}

void DraggableItem::on_create() {
  originalPos = transform().position();
  originalLocalPos = transform().local_position();
  worldPos = originalPos;  // its z is the depth kept while dragging
}

void DraggableItem::update() {
  if (mouseDown) FollowMouse();
}

void DraggableItem::FollowMouse() {
  mousePos = eng::Input::get().position();
  eng::Camera* cam = eng::Camera::main();
  // With no main camera the object stays put, though mousePos has already been updated.
  if (!cam) return;
  const eng::Vec3 p = cam->screen_to_world({mousePos.x, mousePos.y, 0});
  worldPos = {p.x, p.y, worldPos.z};
  transform().set_position(worldPos);
}

void DraggableItem::ResetPosition(bool localPosition, bool tween, float resetSpeed, eng::Ease ease, float delay,
                                  std::function<void()> onResetCompleted) {
  // Cleared first, or the next update() would put the object back under the finger.
  mouseDown = false;
  if (!tween) {
    if (localPosition) transform().set_local_position(originalLocalPos);
    else transform().set_position(originalPos);
    // Without a tween the callback runs before ResetPosition returns; with one it waits for the
    // tween to complete.
    if (onResetCompleted) onResetCompleted();
    return;
  }
  eng::Tween t = localPosition ? eng::tweens().move_local(transform(), originalLocalPos, resetSpeed)
                               : eng::tweens().move(transform(), originalPos, resetSpeed);
  t.ease(ease).delay(delay);
  if (onResetCompleted) t.on_complete(std::move(onResetCompleted));
}

void DraggableItem::on_pointer_press() {
  if (canDrag) mouseDown = true;
}

void DraggableItem::on_pointer_release() {
  if (!canDrag) return;
  mouseDown = false;
  ResetPosition(true, true, 0.3f, eng::Ease::Linear, 0.2f, nullptr);
}

void DroppableItem::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("itemId", itemId);
}

void DroppableItem::on_trigger_enter(const eng::ContactInfo& other) {
  eng::Object* o = other.object();
  if (!o) return;
  // Objects without a DraggableItem are ignored. Entering the trigger is enough, as no release is
  // checked.
  if (auto* d = o->get_component<DraggableItem>())
    Utils::Printer::Print("Dropped item " + std::to_string(d->itemId) + " on " + name(), false,
                          Utils::Printer::PrintColor::black, this);
}

}  // namespace Vennrit
