/*
 * Judges the answers to one question and turns a right one into effects, sound and a report to the
 * manager. Drops and taps have their own CheckAnswer overload, and both lead to an OnCorrect
 * routine that ends in InstanceCompleted; a wrong answer gets a puff and no report. The manager is
 * looked up among the parents on creation, so the question must sit under it for its completion to
 * count.
 */
#include "lessons/phonics/PhonicsInstance.h"

#include "engine/core/log.h"
#include "engine/render/render_tweens.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/AudioController.h"
#include "lessons/phonics/PhonicsItems.h"
#include "lessons/phonics/PhonicsManager.h"

void PhonicsInstance::describe(eng::FieldBinder& b) {
  b.field("correctParticlePath", correctParticlePath);
  b.field("inCorrectParticlePath", inCorrectParticlePath);
  b.field("correctSfxPath", correctSfxPath);
  b.field("inCorrectSfxPath", inCorrectSfxPath);
}

void PhonicsInstance::on_create() {
  phonicsManager = eng::Handle<PhonicsManager>(object()->get_component_in_parent<PhonicsManager>(true));
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  correctParticleObject = eng::resources().load<eng::Prefab>(correctParticlePath);
  inCorrectParticleObject = eng::resources().load<eng::Prefab>(inCorrectParticlePath);
  correctSfxObject = eng::resources().load<eng::AudioClip>(correctSfxPath);
  inCorrectSfxObject = eng::resources().load<eng::AudioClip>(inCorrectSfxPath);
}

void PhonicsInstance::on_first_frame() {
  PhonicsManager* m = phonicsManager.get();
  // Island-1 questions have tapped answers, so draggable and droppable stay empty there and
  // FadeHighlight does nothing.
  if (m && m->isIsland1) return;
  draggable = eng::Handle<PhonicsDraggable>(object()->get_component_in_children<PhonicsDraggable>(true));
  droppable = eng::Handle<PhonicsDroppable>(object()->get_component_in_children<PhonicsDroppable>(true));
  if (PhonicsDroppable* d = droppable.get())
    if (eng::SpriteRenderer* h = d->highlight.get()) h->color.a = 0;
}

void PhonicsInstance::FadeHighlight(float alpha) {
  if (PhonicsDroppable* d = droppable.get())
    if (eng::SpriteRenderer* h = d->highlight.get()) eng::tweens().to(*h, eng::kSpriteAlpha, alpha, 0.4f);
}

void PhonicsInstance::OnDragStarted() { FadeHighlight(1); }
void PhonicsInstance::OnDragEnded() { FadeHighlight(0); }

void PhonicsInstance::CheckAnswer(PhonicsDroppable* slot, PhonicsDraggable* picture) {
  if (!slot || !picture) return;
  // FillDroppable clears isEmpty before OnCorrect first waits, so a second matching picture cannot
  // complete the question again; it is sent home like a wrong one.
  if (slot->itemId == picture->itemId && slot->isEmpty) {
    slot->FillDroppable(picture);
    picture->LockDraggable(slot->transform().position());
    start_routine(OnCorrect(slot));
    return;
  }
  picture->ResetDraggable();
  PlayParticleEffect(slot->transform().position(), false);
}

void PhonicsInstance::CheckAnswer(PhonicsClickable* answer) {
  if (!answer) return;
  if (answer->isCorrect) {
    answer->Freeze();
    start_routine(OnCorrect(answer));
    return;
  }
  PlayParticleEffect(answer->transform().position(), false);
}

void PhonicsInstance::PlayParticleEffect(eng::Vec3 target, bool isCorrect) {
  auto tmpl = LoadParticle(isCorrect);
  if (!tmpl) return;
  eng::Object* o = eng::world().instantiate(*tmpl);
  if (!o) return;
  o->transform().set_position(target);
  particle = eng::Handle<eng::Object>(o);
  // Each copy gets its own timed destroy, so it still goes away after a later effect has replaced
  // it in particle.
  eng::world().destroy(o, kEffectLifetime);
}

void PhonicsInstance::PlaySfx(bool isCorrect) {
  AudioController* a = AudioController::Instance();
  eng::AudioSource* s = audioSource.get();
  if (!a || !a->sfxState || !s) return;
  clip = LoadClip(isCorrect ? correctSfxObject : inCorrectSfxObject);
  if (!clip) return;
  s->set_clip(clip);
  s->play();
}

eng::Routine PhonicsInstance::OnCorrect(PhonicsDroppable* slot) {
  // The slot can be destroyed during the wait, so it is read again through a handle. If it is
  // gone, the word is skipped and the question still completes.
  const eng::Handle<PhonicsDroppable> held(slot);
  PlayParticleEffect(slot->transform().position(), true);
  co_await eng::Seconds{0.2};
  float wait = 0;
  if ((slot = held.get())) {
    slot->PlayAudio();
    wait = slot->GetAudioLength();
  }
  // The correct sound waits for the spoken word. With a 0.8 s word it starts 1.0 s after the drop,
  // and the manager is told at 1.2 s. The length counts even when sound effects are off, so the
  // pace stays the same.
  if (wait > 0) co_await eng::Seconds{wait};
  PlaySfx(true);
  co_await eng::Seconds{0.2};
  InstanceCompleted();
}

eng::Routine PhonicsInstance::OnCorrect(PhonicsClickable* answer) {
  PlayParticleEffect(answer->transform().position(), true);
  co_await eng::Seconds{0.2};
  PlaySfx(true);
  co_await eng::Seconds{0.2};
  InstanceCompleted();
}

void PhonicsInstance::InstanceCompleted() {
  if (PhonicsManager* m = phonicsManager.get()) m->OnInstanceCompleted();
}
