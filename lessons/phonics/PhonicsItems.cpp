/*
 * Connects drag, trigger and tap events to the question that owns the pieces. A picture is judged
 * as soon as it enters an empty slot's trigger, not on release, and the question then calls back
 * to lock it or send it home. A tapped answer goes through the click animation, its word and a
 * wait before it is judged. Colliders are switched off on pieces that are locked, sliding home,
 * filled or frozen.
 */
#include "lessons/phonics/PhonicsItems.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "framework/AudioController.h"
#include "framework/ui/UIButtonAnimator.h"
#include "lessons/phonics/PhonicsInstance.h"

void PhonicsDraggable::on_create() {
  DraggableItem::on_create();
  phonicsInstance = eng::Handle<PhonicsInstance>(object()->get_component_in_parent<PhonicsInstance>(true));
}

void PhonicsDraggable::on_pointer_press() {
  DraggableItem::on_pointer_press();
  if (PhonicsInstance* i = phonicsInstance.get()) i->OnDragStarted();
}

void PhonicsDraggable::on_pointer_tap() {
  if (PhonicsInstance* i = phonicsInstance.get()) i->OnDragEnded();
}

void PhonicsDraggable::LockDraggable(eng::Vec3 newPos) {
  mouseDown = false;
  canDrag = false;
  // The collider goes off before the move, so that placing the picture on the slot does not count
  // as a new contact.
  if (eng::Collider* c = OwnCollider()) c->set_enabled(false);
  transform().set_position(newPos);
}

void PhonicsDraggable::ResetDraggable() {
  // Without this the picture could touch a slot on its way home and be judged again;
  // OnResetDraggableCompleted turns the collider back on.
  if (eng::Collider* c = OwnCollider()) c->set_enabled(false);
  // The slide ends about 0.5 s later (0.2 s delay plus 0.3 s), when the picture may already be
  // gone, so the callback holds a handle instead of a bare pointer.
  const eng::Handle<PhonicsDraggable> self(this);
  ResetPosition(true, true, 0.3f, eng::Ease::Linear, 0.2f, [self] {
    if (PhonicsDraggable* d = self.get()) d->OnResetDraggableCompleted();
  });
}

void PhonicsDraggable::OnResetDraggableCompleted() {
  eng::log_debug("OnResetDraggableCompleted", path());
  if (eng::Collider* c = OwnCollider()) c->set_enabled(true);
}

void PhonicsDroppable::describe(eng::FieldBinder& b) {
  DroppableItem::describe(b);
  b.field("droppableName", droppableName);
  b.field("highlight", highlight);
  b.field("isEmpty", isEmpty);
}

void PhonicsDroppable::on_create() {
  phonicsInstance = eng::Handle<PhonicsInstance>(object()->get_component_in_parent<PhonicsInstance>(true));
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
}

void PhonicsDroppable::on_trigger_enter(const eng::ContactInfo& other) {
  DroppableItem::on_trigger_enter(other);
  eng::Object* o = other.object();
  PhonicsDraggable* d = o ? o->get_component<PhonicsDraggable>() : nullptr;
  // Objects without a PhonicsDraggable are ignored, and a filled slot judges nothing, so a picture
  // touching it is not sent home from here.
  if (!d || !isEmpty) return;
  if (PhonicsInstance* i = phonicsInstance.get()) i->CheckAnswer(this, d);
}

void PhonicsDroppable::FillDroppable(PhonicsDraggable* d) {
  draggable = eng::Handle<PhonicsDraggable>(d);
  // This flag stops further answers and also the tap that speaks the word.
  isEmpty = false;
  if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(false);
}

void PhonicsDroppable::PlayAudio() {
  eng::AudioSource* s = audioSource.get();
  // A word already playing is left to finish, so repeated taps do not restart it.
  if (!s || !AudioController::SfxOn() || s->is_playing()) return;
  if (!droppableName) return;
  s->set_clip(droppableName);
  s->play();
}

void PhonicsClickable::describe(eng::FieldBinder& b) {
  ClickableItem::describe(b);
  b.field("isCorrect", isCorrect);
}

void PhonicsClickable::on_create() {
  phonicsInstance = eng::Handle<PhonicsInstance>(object()->get_component_in_parent<PhonicsInstance>(true));
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
}

void PhonicsClickable::OnClicked() {
  // Only starts the animation; the answer is judged through OnClickAnimationCompleted, so without
  // an animator the tap goes no further.
  if (auto* a = object()->get_component<Vennrit::UIButtonAnimator>()) a->OnClick();
}

void PhonicsClickable::OnClickAnimationCompleted() {
  PlayClip();
  eng::AudioSource* s = audioSource.get();
  // Judged a clip length later even with sound effects off.
  start_routine(OnAnswerSelected(s && s->clip() ? s->clip()->length() : 0.0f));
}

float PhonicsClickable::PlayClip() {
  eng::AudioSource* s = audioSource.get();
  if (!s || !AudioController::SfxOn()) return 0;
  if (!s->is_playing()) s->play();
  return s->clip() ? s->clip()->length() : 0.0f;
}

void PhonicsClickable::Freeze() {
  if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(false);
}

eng::Routine PhonicsClickable::OnAnswerSelected(float delay) {
  // An answer without a clip has delay 0 and is judged without a pause.
  if (delay > 0) co_await eng::Seconds{delay};
  if (PhonicsInstance* i = phonicsInstance.get()) i->CheckAnswer(this);
}
