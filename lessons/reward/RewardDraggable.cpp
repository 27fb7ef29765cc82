/*
 * Moves a costume item with the pointer and sends it back to its place on the shelf. A press
 * raises the item, stops the scrolling and turns off the take-off controls; a release undoes all
 * three. Both ways home, the release and ResetDraggable, end in OnResetCompleted, which makes the
 * item usable again. Input is refused while the item is frozen or the controller has an unlock in
 * progress.
 */
#include "lessons/reward/RewardDraggable.h"

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "lessons/reward/RewardController.h"

void RewardDraggable::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("sfx", sfx);
  b.field("costumeType", costumeType);
  b.field("spriteRenderer", spriteRenderer);
  b.field("originalOrder", originalOrder);
  b.field("rewardController", rewardController);
  b.field("freeze", freeze);
  b.field("isTutorialItem", isTutorialItem);
}

void RewardDraggable::on_create() {
  Super::on_create();
  spriteRenderer = eng::Handle<eng::SpriteRenderer>(object()->get_component<eng::SpriteRenderer>());
  // Read once at creation, before a press raises the order to 10, so RestoreOrder has the right
  // value to go back to.
  if (eng::SpriteRenderer* r = spriteRenderer.get()) originalOrder = r->sorting_order();
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  Controller();
}

RewardController* RewardDraggable::Controller() {
  return RewardController::Find(rewardController);
}

bool RewardDraggable::ColliderOn() const {
  auto* c = object()->get_component<eng::Collider>();
  return c && c->enabled();
}

void RewardDraggable::SetCollider(bool on) {
  if (auto* c = object()->get_component<eng::Collider>()) c->set_enabled(on);
}

// The collider counts as a lock too: turning it off stops an item in mid-drag, even with mouseDown
// still set.
void RewardDraggable::update() {
  if (mouseDown && canDrag && !isTutorialItem && ColliderOn()) FollowMouse();
}

void RewardDraggable::ResetPosition(bool localPosition, bool tween, float resetSpeed, eng::Ease ease, float delay,
                                    std::function<void()> onResetCompleted) {
  Super::ResetPosition(localPosition, tween, resetSpeed, ease, delay, std::move(onResetCompleted));
}

void RewardDraggable::on_pointer_press() {
  RewardController* c = Controller();
  if (freeze || (c && c->unlockInProgress)) return;
  Super::on_pointer_press();
  if (eng::SpriteRenderer* r = spriteRenderer.get()) r->set_sorting_order(10);
  if (!sfx.empty()) PlaySfx(sfx[0]);
  SetScroll(false);
  if (c) {
    c->ResetRewards(false);
    c->OnScreenAction();
  }
}

void RewardDraggable::on_pointer_release() {
  RewardController* c = Controller();
  if (freeze || (c && c->unlockInProgress)) return;
  // When canDrag has been turned off during the drag, the item is not sent home. The order, the
  // scrolling and the take-off controls are restored either way.
  if (canDrag) {
    mouseDown = false;
    // The callback runs after about 0.5 s, the delay plus the move, and the handle covers an item
    // destroyed before then.
    eng::Handle<RewardDraggable> self(this);
    ResetPosition(true, true, 0.3f, eng::Ease::Linear, 0.2f, [self] {
      if (RewardDraggable* d = self.get()) d->OnResetCompleted();
    });
  }
  RestoreOrder();
  if (sfx.size() > 1) PlaySfx(sfx[1]);
  SetScroll(true);
  if (c) c->ResetRewards(true);
}

void RewardDraggable::RestoreOrder() {
  if (eng::SpriteRenderer* r = spriteRenderer.get()) r->set_sorting_order(originalOrder);
}

void RewardDraggable::OnResetCompleted() {
  freeze = false;
  canDrag = true;
  SetCollider(true);
}

// The collider stays off for the 0.4 s flight, so the item cannot be caught before it is home.
void RewardDraggable::ResetDraggable() {
  SetCollider(false);
  eng::Handle<RewardDraggable> self(this);
  ResetPosition(true, true, 0.4f, eng::Ease::Linear, 0.0f, [self] {
    if (RewardDraggable* d = self.get()) d->OnResetCompleted();
  });
}

void RewardDraggable::DisableItem() {
  SetCollider(false);
  object()->set_active(false);
}

void RewardDraggable::PlaySfx(const std::shared_ptr<eng::AudioClip>& clip) {
  if (eng::AudioSource* s = audioSource.get()) {
    s->set_clip(clip);
    s->play();
  }
}

void RewardDraggable::SetScroll(bool state) {
  if (RewardController* c = Controller()) c->SetScroll(state);
}

// Freezing also ends the current drag. Unfreezing sets mouseDown, so the item follows the pointer
// again at once if the other conditions in update hold.
void RewardDraggable::SetDraggableFreezeState(bool state) {
  freeze = state;
  mouseDown = !state;
}
