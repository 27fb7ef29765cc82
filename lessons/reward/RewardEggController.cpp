/*
 * Runs the hatching from the full egg to the costume on the shelf. EggCompleted() prepares the
 * clip and the costume's sprite and starts EnableEggProcess(), which brings the egg forward and
 * opens it to presses. The sixth press starts HatchProcess() while update() plays the remaining
 * frames beside it. HatchProcess() ends by handing control back to the RewardController, whose
 * active egg supplies the sprite at the start and shows the costume at the end.
 */
#include "lessons/reward/RewardEggController.h"

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/services/services.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/PermanentPrefsController.h"
#include "lessons/reward/RewardController.h"
#include "lessons/reward/RewardEgg.h"

void RewardEggController::describe(eng::FieldBinder& b) {
  b.field("finalScale", finalScale);
  b.field("finalPos", finalPos);
  b.field("clickCounter", clickCounter);
  b.field("canHatch", canHatch);
  b.field("endingSfx", endingSfx);
  b.field("clickSfx", clickSfx);
  b.field("instructionSfx", instructionSfx);
  b.field("egg", egg);
  b.field("background", background);
  b.field("reward", reward);
  b.field("rewardEffect", rewardEffect);
  b.field("rewardController", rewardController);
  b.field("playFrameEach", playFrameEach);
  b.field("stageFrame", stageFrame);
  b.field("playRestOfAnimation", playRestOfAnimation);
}

void RewardEggController::reflect(eng::ClassBuilder<RewardEggController>& b) {
  b.method("EggCompleted", &RewardEggController::EggCompleted)
      .method("OnHatchCompleted", &RewardEggController::OnHatchCompleted);
}

// Starts at half size so that on_enable() has something to grow from.
void RewardEggController::on_create() { transform().set_local_scale({0.5f, 0.5f, 0.5f}); }

void RewardEggController::on_enable() { eng::tweens().scale(transform(), 1.0f, 0.3f).target(this); }

RewardController* RewardEggController::Controller() {
  return RewardController::Find(rewardController);
}

void RewardEggController::EggCompleted() {
  if (eng::Object* e = egg.get()) {
    e->set_active(true);
    clip = eng::Handle<eng::VectorAnimationPlayer>(e->get_component_in_children<eng::VectorAnimationPlayer>(true));
  }
  // The handle is emptied so that Controller() searches afresh instead of starting from the stored
  // one.
  rewardController = {};
  RewardController* c = Controller();
  if (c) {
    RewardEgg* active = c->GetActiveEgg();
    eng::SpriteRenderer* from = active ? active->reward.get() : nullptr;
    eng::SpriteRenderer* to = reward.get() ? reward.get()->get_component<eng::SpriteRenderer>() : nullptr;
    // The costume that will come out takes the look of the one in the active shelf egg, before the
    // controller is told that the egg is full.
    if (from && to) to->sprite = from->sprite;
    c->OnEggCompleted();
  }
  start_routine(EnableEggProcess());
}

eng::Routine RewardEggController::EnableEggProcess() {
  // Outlasts the 0.3 s growth begun in on_enable(), so the two scale tweens do not compete for the
  // same transform.
  co_await eng::Seconds{0.4};
  eng::tweens().scale(transform(), finalScale, 1.0f).ease(eng::Ease::OutBack).target(this);
  eng::tweens().move(transform(), finalPos, 1.0f).ease(eng::Ease::OutBack).target(this);
  FadeBackground(0.48f, 0.7f);
  if (RewardController* c = Controller())
    if (RewardEgg* e = c->GetActiveEgg()) e->EggCompleted();
  // Presses are accepted only when the 1 s entrance is over, about 1.4 s after EggCompleted().
  co_await eng::Seconds{1};
  if (auto* col = object()->get_component<eng::Collider>()) col->set_enabled(true);
  canHatch = true;
  if (eng::AudioSource* s = instructionSfx.get()) s->play();
}

void RewardEggController::FadeBackground(float alpha, float duration) {
  eng::SpriteRenderer* bg = background.get();
  if (!bg) return;
  // The tween's callbacks hold a handle, not the pointer, because the renderer may be destroyed
  // while the fade runs.
  eng::Handle<eng::SpriteRenderer> h(bg);
  eng::tweens().fade(bg, [h] { return h.get() ? h.get()->color.a : 0.0f; },
                     [h](float a) { if (auto* r = h.get()) r->color.a = a; }, alpha, duration);
}

void RewardEggController::ShowFrame(unsigned f) {
  if (eng::VectorAnimationPlayer* p = clip.get()) p->set_frame(static_cast<int>(f));
}

void RewardEggController::on_pointer_press() {
  if (!canHatch) return;
  eng::Object* e = egg.get();
  if (e) eng::tweens().shake_position(e->transform(), 0.2f, 1.0f, 10, 90, false, true).target(e);
  ++clickCounter;
  eng::services().device().vibrate();
  if (eng::AudioSource* s = clickSfx.get()) s->play();
  // canHatch goes off at the sixth press, so HatchProcess() starts once. The frame counter resumes
  // from the last stage: with six entries, press 5 shows stageFrame[5] and the rest of the clip
  // goes on from there.
  if (clickCounter > 5) {
    canHatch = false;
    frm = stageFrame.empty() ? 1u : stageFrame.back();
    playRestOfAnimation = true;
    start_routine(HatchProcess());
  }
  // The counter is already raised, so the first press shows entry 1, not entry 0. Presses beyond
  // the list change no frame.
  if (clickCounter < static_cast<int>(stageFrame.size())) ShowFrame(stageFrame[clickCounter]);
}

void RewardEggController::update() {
  if (!playRestOfAnimation) return;
  deltaTimeTotal += eng::Time::dt();
  // Time left over is carried on: with 0.033 s a frame and updates of 0.016 s, the third update
  // reaches 0.048, steps, and keeps 0.015. One call steps one frame at most, so slow updates
  // lengthen the clip instead of skipping frames. Past the end, the last frame shown stays.
  if (deltaTimeTotal > playFrameEach) {
    deltaTimeTotal -= playFrameEach;
    ++frm;
    eng::VectorAnimationPlayer* p = clip.get();
    if (p && static_cast<int>(frm) < p->frame_count()) ShowFrame(frm);
  }
}

// Counted from the sixth press: sound, costume and effect at 0.4 s, the costume rises at 0.7, the
// egg falls at 2.7, the background clears from 3.1, the costume leaves for the shelf at 3.4 and is
// swapped for the shelf's own at 4.2.
eng::Routine RewardEggController::HatchProcess() {
  co_await eng::Seconds{0.4};
  if (eng::AudioSource* s = endingSfx.get()) s->play();
  if (eng::Object* r = reward.get()) r->set_active(true);
  if (eng::Object* r = rewardEffect.get()) r->set_active(true);
  co_await eng::Seconds{0.3};
  if (eng::Object* r = reward.get())
    eng::tweens().move_local_y(r->transform(), 0.45f, 0.3f).ease(eng::Ease::OutBack).target(r);
  co_await eng::Seconds{2};
  if (eng::Object* e = egg.get()) eng::tweens().move_y(e->transform(), -15.0f, 0.6f).target(e);
  co_await eng::Seconds{0.4};
  FadeBackground(0.0f, 0.5f);
  co_await eng::Seconds{0.3};
  if (eng::Object* r = rewardEffect.get()) r->set_active(false);
  if (eng::Object* r = reward.get()) {
    // The costume keeps its own depth, so the move changes only x and y.
    const float z = r->transform().position().z;
    eng::tweens().move(r->transform(), {0, -2.6f, z}, 1.0f).ease(eng::Ease::OutBack).target(r);
    eng::tweens().scale(r->transform(), 1.0f, 1.0f).ease(eng::Ease::OutBack).target(r);
  }
  // Shorter than the 1 s flight: the costume is hidden near its end, and the shelf egg shows its
  // own in the same step.
  co_await eng::Seconds{0.8};
  if (eng::Object* r = reward.get()) r->set_active(false);
  if (RewardController* c = Controller()) {
    if (RewardEgg* e = c->GetActiveEgg()) e->ShowReward();
    c->SetScroll(true);
    c->unlockInProgress = false;
  }
  OnHatchCompleted();
}

void RewardEggController::OnHatchCompleted() {
  RewardController* c = Controller();
  if (!c) return;
  if (PermanentPrefsController::RewardTracker::IsFirstHatch()) {
    start_routine(c->PlayFirstHatchTutorial());
  } else {
    c->autoClose = true;
    c->CheckForIdle(0);
  }
}
