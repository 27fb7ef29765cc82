/*
 * Keeps a decoration alive with an endless routine that puts it back in place, restarts its float
 * motion and may play a sound, while taps play the same sounds through OnClicked. The position to
 * return to is taken once, on creation, before the routine starts.
 */
#include "lessons/menu/IslandElement.h"

#include "engine/audio/audio.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "framework/ui/UIButtonAnimator.h"
#include "framework/utils/RandomUtils.h"
#include "minigames/kits/effects/Shared_FloatMotion.h"

void IslandElement::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("resetTimer", resetTimer);
  b.field("PlayAudioOnAwake", PlayAudioOnAwake);
  b.field("delayOnStart", delayOnStart);
  b.field("clips", clips);
  b.field("visible", visible);
}

void IslandElement::on_create() {
  const eng::Vec3 p = transform().local_position();
  originalPos = {p.x, p.y};
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  floatMotion = eng::Handle<Shared_FloatMotion>(object()->get_component<Shared_FloatMotion>());
}

void IslandElement::on_first_frame() { start_routine(Life()); }

eng::Routine IslandElement::Life() {
  co_await eng::Seconds{delayOnStart};
  // The delay is read again for each round, so a changed resetTimer counts from the next one. With
  // the defaults the first reset comes at 22 s and the next at 45.5 s.
  for (float d = resetTimer;; d = resetTimer) {
    co_await eng::Seconds{d};
    transform().set_local_position({originalPos.x, originalPos.y, 0.0f});
    if (Shared_FloatMotion* f = floatMotion.get()) f->set_enabled(true);
    co_await eng::Seconds{1.5};
    if (PlayAudioOnAwake) OnClicked();
  }
}

void IslandElement::OnClicked() {
  eng::AudioSource* s = audioSource.get();
  if (!s || clips.empty()) return;
  s->set_clip(clips[Vennrit::Utils::RandomUtils::GenerateRandom(0, static_cast<int>(clips.size()))]);
  s->play();
}

void IslandElement::PopUp(bool animated) {
  // The flag is also a scene field, so an element authored as visible ignores PopUp.
  if (visible) return;
  Vennrit::UIButtonAnimator* a = object()->get_component<Vennrit::UIButtonAnimator>();
  // Shrunk before it is enabled, so that it does not show at full size before the animator's
  // tween.
  if (animated && a) transform().set_local_scale({0, 0, 0});
  EnableItem();
  visible = true;
  if (animated && a) a->OnClick();
}
