/*
 * Steps a vector clip by hand: each update switches the mouth object, then hands over to Bite or
 * Rest depending on playingAction. Both pose the head from a curve sampled at the current frame,
 * advance frm through FrameDue and show it. TriggerAction and playDiveClip enter the bite; EndBite
 * and playIdleAnimation return to rest and restart startTime, from which the ending swim is
 * measured. PlayEndingAnimation only sets a flag and that clock, so a bite under way finishes
 * first.
 */
#include "minigames/kits/letter_stream/Shared_CrocodileController.h"

#include "engine/time/time.h"
#include "engine/tween/tween.h"

void Shared_CrocodileController::describe(eng::FieldBinder& b) {
  b.field("gafParent", gafParent);
  b.field("gafAnimation", gafAnimation);
  b.field("idleClip", idleClip);
  b.field("actionClip", actionClip);
  b.field("correctPickUpClip", correctPickUpClip);
  b.field("liftAmount", liftAmount);
  b.field("liftCurve", liftCurve);
  b.field("dropCurve", dropCurve);
  b.field("colliderFrameStart", colliderFrameStart);
  b.field("colliderFrameEnd", colliderFrameEnd);
  b.field("colliderReference", colliderReference);
  b.field("munchSfx", munchSfx);
  b.field("tongueSlurpSfx", tongueSlurpSfx);
  b.field("jumpSound", jumpSound);
  b.field("playFrameEach", playFrameEach);
  b.field("frm", frm);
}

void Shared_CrocodileController::reflect(eng::ClassBuilder<Shared_CrocodileController>& b) {
  b.method("TriggerAction", &Shared_CrocodileController::TriggerAction)
      .method("ShakeOnBite", &Shared_CrocodileController::ShakeOnBite)
      .method("OnWrongBite", &Shared_CrocodileController::OnWrongBite)
      .method("PlayEndingAnimation", &Shared_CrocodileController::PlayEndingAnimation)
      .method("playIdleAnimation", &Shared_CrocodileController::playIdleAnimation)
      .method("playDiveClip", &Shared_CrocodileController::playDiveClip);
}

void Shared_CrocodileController::on_first_frame() {
  // Replaces the bound frm, so idling starts at the range's first frame.
  frm = idleClip.startFrame;
  eng::VectorAnimationPlayer* clip = gafAnimation.get();
  TakeOverClip(clip);
  ShowFrame(clip, frm);
  if (clip) {
    const eng::Vec3 p = clip->transform().position();
    gooseStartPos = {p.x, p.y};
  }
}

void Shared_CrocodileController::update() {
  // Runs before frm advances, so the mouth matches the frame shown by the previous update.
  if (eng::Object* mouth = colliderReference.get()) {
    const float f = static_cast<float>(frm);
    mouth->set_active(colliderFrameStart <= f && f <= colliderFrameEnd);
  }
  eng::Transform* head = gafParent.get();
  if (playingAction) {
    Bite(head);
  } else {
    Rest(head);
  }
}

void Shared_CrocodileController::Bite(eng::Transform* head) {
  if (frm == actionClip.startFrame && !playedMunchSound) {
    playedMunchSound = true;
    PlayOnceOn(*object(), munchSfx);
  }
  const bool due = FrameDue(deltaTimeTotal, playFrameEach, eng::Time::dt());
  if (head) {
    // With an action range of 10 to 30, frame 20 samples the curve at 1 and frame 30 at 2. x is
    // scaled again on each update, so a factor below 1 keeps pulling it toward 0.
    const float c = eng::clamp01(liftCurve.evaluate(HalfRangeParam(frm, actionClip)));
    const eng::Vec3 p = head->local_position();
    head->set_local_position({p.x * c, liftAmount * c, p.z});
  }
  if (due) frm += 1;
  // With actionClip ending at 30 and correctPickUpClip at 45, a plain bite ends on reaching 31,
  // while one with the tongue flag runs on and ends at 46.
  if (frm > actionClip.endFrame) {
    if (frm > correctPickUpClip.endFrame || !playTongueAnimation) {
      EndBite();
      return;
    }
    if (!playedSlurpSound) {
      playedSlurpSound = true;
      PlayOnceOn(*object(), tongueSlurpSfx);
    }
  }
  ShowFrame(gafAnimation.get(), frm);
}

// Clears the tongue flag so that the next bite is a plain one unless ShakeOnBite is called again.
void Shared_CrocodileController::EndBite() {
  playTongueAnimation = false;
  playingAction = false;
  startTime = eng::Time::now();
  frm = idleClip.startFrame;
}

void Shared_CrocodileController::Rest(eng::Transform* head) {
  eng::VectorAnimationPlayer* clip = gafAnimation.get();
  if (playEndingAnimaion && head && head->local_position().y < 0.05f) {
    // A period of 0 makes a frame due on each update in which time passes.
    playFrameEach = 0.0f;
    if (clip) {
      const eng::Vec2 p = eng::lerp(gooseStartPos, {-20.0f, gooseStartPos.y}, SwimProgress(eng::Time::now() - startTime));
      clip->transform().set_position({p.x, p.y, clip->transform().position().z});
    }
  } else if (head && head->local_position().y > 0.0f) {
    // The head drops as d rises: with liftAmount 2, d = 0.25 gives y 1.5 and d = 1 gives 0, after
    // which this branch is no longer entered.
    const float d = eng::clamp01(dropCurve.evaluate(HalfRangeParam(frm, idleClip)));
    const eng::Vec3 p = head->local_position();
    head->set_local_position({p.x * (1.0f - d), liftAmount * (1.0f - d), p.z});
  }
  if (FrameDue(deltaTimeTotal, playFrameEach, eng::Time::dt())) {
    frm += 1;
    if (frm > idleClip.endFrame) frm = idleClip.startFrame;
  }
  ShowFrame(clip, frm);
}

void Shared_CrocodileController::TriggerAction() {
  if (playingAction) return;
  playedMunchSound = false;
  playedSlurpSound = false;
  PlayOnceOn(*object(), jumpSound);
  playingAction = true;
  frm = actionClip.startFrame;
}

// Has no guard against a bite under way: it restarts the action frames, without the jump sound.
void Shared_CrocodileController::playDiveClip() {
  playingAction = true;
  frm = actionClip.startFrame;
}

void Shared_CrocodileController::playIdleAnimation() {
  playingAction = false;
  startTime = eng::Time::now();
  frm = idleClip.startFrame;
}

void Shared_CrocodileController::PlayEndingAnimation() {
  startTime = eng::Time::now();
  playEndingAnimaion = true;
}

void Shared_CrocodileController::ShakeOnBite() {
  playTongueAnimation = true;
  if (eng::VectorAnimationPlayer* clip = gafAnimation.get())
    eng::tweens().shake_position(clip->transform(), 0.35f, eng::Vec3{0.5f, 0.5f, 0.0f}, 25, 90, false, true);
}

void Shared_CrocodileController::OnWrongBite() {
  if (eng::VectorAnimationPlayer* clip = gafAnimation.get())
    eng::tweens().shake_position(clip->transform(), 0.25f, eng::Vec3{1.5f, 0.0f, 0.0f}, 1, 90, false, true);
}
