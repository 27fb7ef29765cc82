/*
 * Hides a pop-up's buttons by zero scale and its mask by zero size, then tweens them up again.
 * Showing starts with hideButtons(), so a repeated call plays from the hidden state.
 */
#include "framework/ui/PopUpController.h"

#include "engine/scene/field_binder.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"

void PopUpController::describe(eng::FieldBinder& b) {
  b.field("listButtons", listButtons);
  b.field("mask", mask);
}

void PopUpController::hideButtons() {
  for (auto& h : listButtons)
    if (eng::Object* o = h.get()) o->transform().set_local_scale({0, 0, 0});
  if (eng::Object* m = mask.get()) {
    eng::RectTransform(*m).set_size_delta({0, 0});
    m->set_active(false);
  }
}

void PopUpController::popUpButtons() {
  hideButtons();
  // Activating can run on_enable(), which hides everything again, so it comes before the tweens
  // are set up.
  object()->set_active(true);
  if (eng::Object* m = mask.get()) {
    eng::Handle<eng::Object> mh(m);
    eng::tweens()
        .to(*m, eng::kRectSize, {7680, 7680}, 1.0f)
        .ease(eng::Ease::InOutCubic)
        .delay(0.1f)
        .on_start([mh] {
          if (eng::Object* o = mh.get()) o->set_active(true);
        });
  }
  int k = 0;
  for (auto& h : listButtons) {
    eng::Object* o = h.get();
    // Inactive buttons use up no step of k: with the second of three inactive, the first starts at
    // 0.1 s and the third at 0.25 s.
    if (!o || !o->active_self()) continue;
    eng::tweens().scale(o->transform(), 1.0f, 0.25f).ease(eng::Ease::OutBack).delay(0.1f + 0.15f * static_cast<float>(k));
    ++k;
  }
}
