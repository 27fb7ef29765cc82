/*
 * Plays a press as two chained tweens, to startVal and back to finalVal, on either the scale or
 * the local position. A separate timed routine calls the bound callback, so that moment follows
 * from animationSpeed and not from the tweens' completion. isAnimating is the gate between
 * presses: OnClick() sets it, and the routine or on_enable() clears it.
 */
#include "framework/ui/UIButtonAnimator.h"

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "framework/AudioController.h"
#include "framework/screens/LessonHost.h"
#include "framework/screens/ScreenInterfaces.h"

namespace Vennrit {

void UIButtonAnimator::describe(eng::FieldBinder& b) {
  b.field("startVal", startVal);
  b.field("finalVal", finalVal);
  b.field("isScaleAnimation", isScaleAnimation);
  b.field("prewarm", prewarm);
  b.field("animationSpeed", animationSpeed);
  b.field("ease", ease);
  b.field("callBackFn", callBackFn);
  b.field("onStartFn", onStartFn);
  b.field("audioClip", audioClip);
  b.field("isAnimating", isAnimating);
  b.field("autoPlay", autoPlay);
  b.field("autoPlayDelay", autoPlayDelay);
  b.field("isAnchoredUI", isAnchoredUI);
}

void UIButtonAnimator::on_enable() {
  // Reopens the gate, so a press whose routine never reached its end cannot lock the button.
  isAnimating = false;
  if (!prewarm) return;
  if (isScaleAnimation) transform().set_local_scale(finalVal);
  else transform().set_local_position(finalVal);
}

void UIButtonAnimator::TweenTo(eng::Vec3 value, float duration, eng::Ease e, bool then_return) {
  eng::Tween t = isScaleAnimation ? eng::tweens().scale(transform(), value, duration)
                                  : eng::tweens().move_local(transform(), value, duration);
  t.ease(e);
  if (!then_return) return;
  eng::Handle<UIButtonAnimator> self(this);
  t.on_complete([self] {
    // The return reads its value, duration and ease when the squash ends. Passing false stops the
    // chain after this second tween.
    if (UIButtonAnimator* s = self.get()) s->TweenTo(s->finalVal, s->animationSpeed, s->ease, false);
  });
}

void UIButtonAnimator::OnClick() {
  if (isAnimating) return;
  isAnimating = true;
  onStartFn.invoke();
  TweenTo(startVal, 0.1f, eng::Ease::InBack, true);
  if (audioClip && AudioController::SfxOn()) {
    eng::Camera* cam = eng::Camera::main();
    eng::play_clip_at_point(audioClip, cam ? cam->transform().position() : eng::Vec3{}, 1.0f);
  }
  // At the default animationSpeed of 0.4 the timer is 0.4 * 2 - 0.3 = 0.5 s, exactly the 0.1 s
  // squash plus the 0.4 s return. Other speeds do not line up: 0.6 gives 0.9 s against 0.7 s of
  // tweens.
  start_routine(OnClickProcess(animationSpeed * 2.0f - 0.3f));
}

eng::Routine UIButtonAnimator::OnClickProcess(float timer) {
  // On a map letter under a pop-up callBackFn is not called, although onStartFn, the squash and
  // the sound have already run in OnClick().
  if (object()->get_component<IMapLetter>()) {
    if (LessonHost().IsAnyPopUpActiveInScreen()) {
      // A letter under an open pop-up only squashes; it can be pressed again at once.
      isAnimating = false;
      co_return;
    }
    if (IIslandLetters* island = object()->get_component_in_parent<IIslandLetters>(true)) island->SetLetterClickState(false);
  }
  co_await eng::Seconds{timer};
  callBackFn.invoke();
  isAnimating = false;
}

void UIButtonAnimator::SetClickState(bool clickState) {
  if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(clickState);
}

}  // namespace Vennrit
