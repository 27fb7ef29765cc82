// The pieces of a phonics question: the dragged picture, the slot it goes to, and the tapped answer
// of the island-1 mode. Our choice: the slot's highlight is a sprite (scene data `highlight`) faded
// by its alpha.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "framework/bases/ClickableItem.h"
#include "framework/bases/DraggableItem.h"

class PhonicsInstance;

class PhonicsDraggable : public Vennrit::DraggableItem {
  ENG_COMPONENT(PhonicsDraggable, Vennrit::DraggableItem)
 public:
  eng::Handle<PhonicsInstance> phonicsInstance;

  void on_create() override;
  void ResetPosition(bool localPosition, bool tween, float resetSpeed, eng::Ease ease, float delay,
                     std::function<void()> onResetCompleted) override {
    DraggableItem::ResetPosition(localPosition, tween, resetSpeed, ease, delay, std::move(onResetCompleted));
  }
  void on_pointer_press() override;
  void on_pointer_tap() override;

  // Stops following, never drags again, and sits at `newPos` with its collider off.
  void LockDraggable(eng::Vec3 newPos);
  // Stops following and slides home (0.3 s, linear, after 0.2 s) with its collider off meanwhile.
  void ResetDraggable();
  void OnResetDraggableCompleted();
  eng::Collider* OwnCollider() const { return object()->get_component<eng::Collider>(); }
};

class PhonicsDroppable : public Vennrit::DroppableItem {
  ENG_COMPONENT(PhonicsDroppable, Vennrit::DroppableItem)
 public:
  std::shared_ptr<eng::AudioClip> droppableName;
  eng::Handle<PhonicsInstance> phonicsInstance;
  eng::Handle<PhonicsDraggable> draggable;
  eng::Handle<eng::AudioSource> audioSource;
  // The highlight shown while a picture is dragged (scene data).
  eng::Handle<eng::SpriteRenderer> highlight;
  bool isEmpty = true;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_trigger_enter(const eng::ContactInfo& other) override;
  bool wants_pointer() const override { return true; }
  // A tap on an empty slot speaks its word.
  void on_pointer_tap() override {
    if (isEmpty) PlayAudio();
  }

  void FillDroppable(PhonicsDraggable* d);
  void PlayAudio();
  float GetAudioLength() const { return droppableName ? droppableName->length() : 0.0f; }
  bool IsEmpty() const { return isEmpty; }
};

class PhonicsClickable : public ClickableItem {
  ENG_COMPONENT(PhonicsClickable, ClickableItem)
 public:
  bool isCorrect = false;
  eng::Handle<PhonicsInstance> phonicsInstance;
  eng::Handle<eng::AudioSource> audioSource;
  eng::Handle<PhonicsDroppable> phonicsDroppable;  // kept for the data; never used

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void OnClicked() override;
  // Bound in scene data as the callBackFn of the answer's UIButtonAnimator.
  void OnClickAnimationCompleted();
  // Plays the answer's word (sound effects on, not already playing); its length, 0 without a
  // source or with sound effects off.
  float PlayClip();
  void Freeze();
  eng::Routine OnAnswerSelected(float delay);

  static void reflect(eng::ClassBuilder<PhonicsClickable>& b) {
    b.method("OnClickAnimationCompleted", &PhonicsClickable::OnClickAnimationCompleted);
  }
};
