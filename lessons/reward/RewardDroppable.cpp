/*
 * Ends a drag at first contact and has the avatar above this zone wear the costume. The item is
 * switched off and put back at its home position, and the controller turns scrolling on and resets
 * its rewards. Separately, taps are counted while the tutorial is active: two within the time
 * window skip it, and update() clears a count whose window has passed.
 */
#include "lessons/reward/RewardDroppable.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "lessons/reward/MonsterAvatar.h"
#include "lessons/reward/RewardController.h"
#include "lessons/reward/RewardDraggable.h"

void RewardDroppable::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("rewardController", rewardController);
  b.field("tapCount", tapCount);
  b.field("newTime", newTime);
  b.field("maxDoubleTapTime", maxDoubleTapTime);
}

void RewardDroppable::on_create() {
  RewardController::Find(rewardController);
}

// A draggable that is not a costume is still disabled and sent home here, but nothing is worn for
// it.
void RewardDroppable::on_trigger_enter(const eng::ContactInfo& other) {
  eng::Object* o = other.object();
  auto* d = o ? o->get_component<Vennrit::DraggableItem>() : nullptr;
  if (!d) return;
  // Only a costume on its way: one held by the finger or moved by the tutorial. A costume at rest
  // overlaps the zone only by accident (at a load its shelf is not laid out yet).
  auto* costume = dynamic_cast<RewardDraggable*>(d);
  if (costume && !costume->mouseDown && !costume->isTutorialItem) return;
  if (auto* c = o->get_component<eng::Collider>()) c->set_enabled(false);
  d->mouseDown = false;
  d->canDrag = false;
  d->DisableItem();
  d->transform().set_local_position(d->originalLocalPos);
  RewardController* rc = rewardController.get();
  if (rc) rc->SetScroll(true);
  if (costume) {
    costume->RestoreOrder();
    if (rc) rc->ResetRewards(true);
  }
  MonsterAvatar* avatar = nullptr;
  // The climb starts at this object itself and stops at the nearest avatar.
  for (eng::Transform* t = &transform(); t && !avatar; t = t->parent()) avatar = t->object()->get_component<MonsterAvatar>();
  if (avatar && costume) avatar->ActiveItemById(d->itemId, costume->costumeType);
}

void RewardDroppable::on_pointer_press() {
  RewardController* rc = rewardController.get();
  if (!rc || !rc->tutorialActive) return;
  ++tapCount;
  const float now = eng::Time::now();
  // A first tap at 10 s with a window of 2 s sets newTime to 12, so a second at 11.5 s skips.
  // Further taps only raise the count until update() clears it.
  if (tapCount == 1) {
    newTime = now + maxDoubleTapTime;
  } else if (tapCount == 2 && now <= newTime) {
    eng::log_info("Double Tap", path());
    OnTutorialSkipped();
  }
}

void RewardDroppable::update() {
  if (eng::Time::now() > newTime && tapCount > 0) {
    tapCount = 0;
    eng::log_info("Reset tap", path());
  }
}

void RewardDroppable::OnTutorialSkipped() {
  if (RewardController* rc = rewardController.get())
    if (rc->tutorialActive) rc->SkipIntroTutorial();
}
