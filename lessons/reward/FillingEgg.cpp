/*
 * Fills the large egg in timed steps, records the score, then hatches the egg or puts it away.
 * FillEgg starts FillProcess, which hands over to HatchEgg when the fill reaches 1 and otherwise
 * returns control to the shelf itself. The controller is looked up again after waits, since it may
 * be gone by then.
 */
#include "lessons/reward/FillingEgg.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics.h"
#include "framework/screens/LessonHost.h"
#include "framework/PermanentPrefsController.h"
#include "lessons/reward/RewardController.h"
#include "lessons/reward/RewardEgg.h"
#include "lessons/reward/RewardEggController.h"

namespace {
using RT = PermanentPrefsController::RewardTracker;
}

void FillingEgg::describe(eng::FieldBinder& b) {
  b.field("fillingContainer", fillingContainer);
  b.field("fillingMask", fillingMask);
  b.field("fillingSfx", fillingSfx);
  b.field("fullStarPoof", fullStarPoof);
  b.field("failPoof", failPoof);
  b.field("rewardController", rewardController);
}

void FillingEgg::on_create() { Controller(); }

RewardController* FillingEgg::Controller() {
  return RewardController::Find(rewardController);
}

void FillingEgg::SetEggScore(float score) {
  if (eng::Image* m = fillingMask.get()) m->set_fill_amount(score);
}

// The second argument is ignored: whether the egg hatches depends on the fill reached.
void FillingEgg::FillEgg(float addedAmount, bool) { start_routine(FillProcess(addedAmount, 0.1f, 0.06f)); }

void FillingEgg::PlayOneShot(size_t k, bool atCamera) {
  if (k >= fillingSfx.size() || !fillingSfx[k]) return;
  eng::Vec3 at{};
  if (atCamera)
    if (eng::Camera* c = eng::Camera::main()) at = c->transform().position();
  eng::play_clip_at_point(fillingSfx[k], at);
}

eng::Routine FillingEgg::FillProcess(float addedAmount, float stepLength, float stepAmount) {
  eng::Image* mask = fillingMask.get();
  const float start = mask ? mask->fill_amount() : 0.0f;
  const float target = std::min(start + addedAmount, 1.0f);
  // Clip 0 is for an egg that will be full and clip 1 for one that stays partial, chosen from the
  // sum before it is capped.
  PlayOneShot(start + addedAmount >= 1.0f ? 0 : 1, false);
  float fill = start;
  for (int n = 1; fill < target - 1e-4f && stepAmount > 0; ++n) {
    // From 0 with 0.2 added and steps of 0.06, the fill goes 0.06, 0.12, 0.18, 0.24: it ends on
    // the first whole step at or past the target, and that value is the one recorded. From 0.9 the
    // second step gives 1.02, capped to 1.
    fill = std::clamp(start + static_cast<float>(n) * stepAmount, 0.0f, 1.0f);
    if (eng::Image* m = fillingMask.get()) m->set_fill_amount(fill);
    eng::tweens().shake_position(transform(), 0.2f, 1.0f, 10, 90, false, true).target(this);
    co_await eng::Seconds{stepLength};
  }
  RewardController* c = Controller();
  // Recorded before the hatching or closing effects, so the score does not depend on their
  // finishing.
  RT::SetActiveEggScore(c ? c->activeEggId : 0, fill);
  if (fill >= 1.0f) {
    start_routine(HatchEgg());
    co_return;
  }
  co_await eng::Seconds{2};
  PlayOneShot(2, true);
  if (eng::Object* p = failPoof.get()) p->set_active(true);
  for (eng::Image* img : {fillingContainer.get(), fillingMask.get()})
    if (img) eng::tweens().scale(img->transform(), 0.8f, 0.2f).ease(eng::Ease::OutBack).target(img);
  // The images go off 0.02 s before the 0.2 s scaling ends, so the egg never rests at its smaller
  // size.
  co_await eng::Seconds{0.18};
  for (eng::Image* img : {fillingContainer.get(), fillingMask.get()})
    if (img) img->set_enabled(false);
  // Gives the screen back after a partial fill: the shelf egg gets the same fill before scrolling
  // and the home button return. The full path ends earlier and does none of this here.
  if ((c = Controller())) {
    if (RewardEgg* e = c->GetActiveEgg()) e->SetFillAmount(fill);
    c->unlockInProgress = false;
    c->SetScroll(true);
    LessonHost().SetHomeButton(true);
    c->autoClose = true;
    c->CheckForIdle(3);
  }
}

eng::Routine FillingEgg::HatchEgg() {
  RewardController* c = Controller();
  // When the total progress has reached the number of eggs there is none left to hatch, so the
  // routine ends before any effect and without hiding the filling egg.
  if (!c || RT::GetTotalRewardProgress() >= static_cast<int>(c->eggs.size())) co_return;
  if (eng::Object* p = fullStarPoof.get()) p->set_active(true);
  if (eng::Image* m = fillingMask.get()) m->set_enabled(false);
  if (eng::Object* egg = c->rewardEgg.get()) {
    egg->set_active(true);
    if (auto* rc = egg->get_component<RewardEggController>()) rc->EggCompleted();
  }
  // The hatching egg is already active during this pause, so the screen is not left empty when the
  // filling egg is hidden.
  co_await eng::Seconds{0.2};
  if ((c = Controller())) c->HideFillingEgg();
}
