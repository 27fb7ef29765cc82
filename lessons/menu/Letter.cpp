/*
 * Scales the letter button to its target size, either at once or after a delay with a tween and a
 * sound, and fades it on the first frame if its lesson is completed. The audio source and sprite
 * are looked up on creation and may be absent: the fade is then skipped, and the sound is replaced
 * by a printed message.
 */
#include "lessons/menu/Letter.h"

#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "framework/PermanentPrefsController.h"
#include "framework/utils/RandomUtils.h"

using PT = PermanentPrefsController::ProgressTracker;
using Vennrit::Utils::Printer;

void Letter::describe(eng::FieldBinder& b) {
  b.field("activeLetter", activeLetter);
  b.field("targetScale", targetScale);
}

void Letter::on_create() {
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  spriteRenderer = eng::Handle<eng::SpriteRenderer>(object()->get_component<eng::SpriteRenderer>());
}

void Letter::on_first_frame() {
  if (!PT::IsLetterCompleted(static_cast<int>(activeLetter), PT::GetIslandProgress())) return;
  if (eng::SpriteRenderer* s = spriteRenderer.get()) s->color.a = 0.6f;
}

void Letter::PopInScreen(float delay, bool animated) { start_routine(PlayLetterAnimation(delay, animated)); }

eng::Routine Letter::PlayLetterAnimation(float delay, bool animated) {
  // The delay is ignored here; the size is set without a wait.
  if (!animated) {
    transform().set_local_scale(targetScale);
    co_return;
  }
  co_await eng::Seconds{delay};
  // Compared before the tween changes the scale: from 0.5 to 1 the letter grows and sounds, from 1
  // to 1 it stays silent.
  const bool grows = transform().local_scale().x < targetScale.x;
  eng::tweens().scale(transform(), targetScale, 0.4f).ease(eng::Ease::OutBack);
  if (grows) PlaySfx();
}

void Letter::PlaySfx() {
  if (eng::AudioSource* s = audioSource.get()) {
    s->play();
    return;
  }
  Printer::Print("Audiosource is not added for this component", false, Printer::PrintColor::red, this);
}
