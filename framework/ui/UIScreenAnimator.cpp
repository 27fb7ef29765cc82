/*
 * Moves a panel between outsideScreenVal and insideScreenVal with a tween on its scale or local
 * position, and reports the end through a callback. insideScreen changes at different moments: it
 * turns true when the opening tween completes, but false as soon as closing begins. Opening can
 * also start by itself after a delay, when autoPlay is set.
 */
#include "framework/ui/UIScreenAnimator.h"

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "framework/AudioController.h"

namespace Vennrit {

void UIScreenAnimator::describe(eng::FieldBinder& b) {
  b.field("insideScreenVal", insideScreenVal);
  b.field("outsideScreenVal", outsideScreenVal);
  b.field("animationSpeed", animationSpeed);
  b.field("slideInSfx", slideInSfx);
  b.field("slideOutSfx", slideOutSfx);
  b.field("preWarmScreen", preWarmScreen);
  b.field("isScaleAnimation", isScaleAnimation);
  b.field("isAnchoredUI", isAnchoredUI);
  b.field("insideScreen", insideScreen);
  b.field("autoPlay", autoPlay);
  b.field("autoPlayDelay", autoPlayDelay);
  b.field("ease", ease);
  b.field("exitEase", exitEase);
  b.field("audioSource", audioSource);
}

void UIScreenAnimator::reflect(eng::ClassBuilder<UIScreenAnimator>& b) {
  // Reflected calls bring no callback, so these adapters pass an empty one, which the completion
  // handlers test for.
  b.method_fn("OpenScreen", eng::ArgKind::None, [](UIScreenAnimator* s, const eng::MethodArg&) { s->OpenScreen(nullptr); });
  b.method_fn("CloseScreen", eng::ArgKind::None, [](UIScreenAnimator* s, const eng::MethodArg&) { s->CloseScreen(nullptr); });
}

void UIScreenAnimator::on_create() {
  // Replaces a source bound by describe() with the one on this object.
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  // Done at creation, ahead of the first frame, so an automatic opening starts from the closed
  // value.
  if (preWarmScreen) Apply(outsideScreenVal);
}

void UIScreenAnimator::on_first_frame() {
  if (autoPlay) start_routine(AutoPlay());
}

eng::Routine UIScreenAnimator::AutoPlay() {
  co_await eng::Seconds{autoPlayDelay};
  OpenScreen(nullptr);
}

void UIScreenAnimator::Apply(eng::Vec3 v) {
  if (isScaleAnimation) transform().set_local_scale(v);
  else transform().set_local_position(v);
}

void UIScreenAnimator::PlaySfx(const std::shared_ptr<eng::AudioClip>& clip) {
  eng::AudioSource* s = audioSource.get();
  // A missing source or clip, or sound effects switched off, only makes the animation silent; the
  // tween runs regardless.
  if (!s || !clip || !AudioController::SfxOn()) return;
  s->set_clip(clip);
  s->play();
}

void UIScreenAnimator::OpenScreen(std::function<void(bool)> callback) {
  eng::Tween t = isScaleAnimation ? eng::tweens().scale(transform(), insideScreenVal, animationSpeed)
                                  : eng::tweens().move_local(transform(), insideScreenVal, animationSpeed);
  t.ease(ease);
  // A sliding anchored panel also has its rect size tweened to zero over the same time. No
  // completion hangs on this tween; the callback depends on the position tween alone.
  if (!isScaleAnimation && isAnchoredUI) eng::tweens().to(*object(), eng::kRectSize, {0, 0}, animationSpeed).ease(ease);
  PlaySfx(slideInSfx);
  eng::Handle<UIScreenAnimator> self(this);
  t.on_complete([self, callback = std::move(callback)] {
    UIScreenAnimator* s = self.get();
    if (!s) return;
    // The flag is set before the hook and the callback run, so both see the panel as open.
    s->insideScreen = true;
    s->OnAnimationCompleted();
    if (callback) callback(true);
  });
}

void UIScreenAnimator::CloseScreen(std::function<void(bool)> callback) {
  insideScreen = false;
  eng::Tween t = isScaleAnimation ? eng::tweens().scale(transform(), outsideScreenVal, animationSpeed)
                                  : eng::tweens().move_local(transform(), outsideScreenVal, animationSpeed);
  t.ease(exitEase);
  PlaySfx(slideOutSfx);
  eng::Handle<UIScreenAnimator> self(this);
  t.on_complete([self, callback = std::move(callback)] {
    // The callback is dropped if the component is gone by then, so a caller cannot count on it.
    // OnAnimationCompleted() is not called on closing.
    if (self.get() && callback) callback(false);
  });
}

}  // namespace Vennrit
