/*
 * Plays one action at a time by the clock: TriggerAction stamps actionStartTime and swaps the
 * clips, then update derives height, squash and clip frame from the time passed, and swaps back at
 * actionLength. A second clock, startTime, follows the current time through the crouch and then
 * stands still, marking the takeoff for flight and landing. The phase lengths and the rest
 * position are taken once in on_create, so later changes to actionLength or to the monster's place
 * do not reach them.
 */
#include "minigames/kits/letter_stream/Shared_MonsterController.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/vector_player.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "minigames/kits/letter_stream/ActorParts.h"

void Shared_MonsterController::describe(eng::FieldBinder& b) {
  b.field("monsterParent", monsterParent);
  b.field("giraffePivot", giraffePivot);
  b.field("gafObjectsParentAnimator", gafObjectsParentAnimator);
  b.field("idleAnimation", idleAnimation);
  b.field("actionAnimation", actionAnimation);
  b.field("jumpAnimationCurve", jumpAnimationCurve);
  b.field("actionLength", actionLength);
  b.field("monsterJumpSFX", monsterJumpSFX);
}

void Shared_MonsterController::reflect(eng::ClassBuilder<Shared_MonsterController>& b) {
  b.method("TriggerAction", &Shared_MonsterController::TriggerAction)
      .method("playEndAnimation", &Shared_MonsterController::playEndAnimation);
}

void Shared_MonsterController::on_create() {
  // The three shares add up to 0.998: with the default 1.6 s they are 0.4256, 0.7456 and 0.4256 s,
  // 1.5968 s in all.
  animStartJumpDuration = 0.266f * actionLength;
  jumpDuration = 0.466f * actionLength;
  animEndJumpDuration = 0.266f * actionLength;
  TakeOverClip(actionAnimation.get());
  if (const eng::Transform* m = monsterParent.get()) startPos = {m->local_position().x, m->local_position().y};
}

// Each half of t covers one leg: 0.25 is midway from a to b, 0.75 midway from b to c. With a equal
// to c, as in both uses here, t runs out to b and back.
eng::Vec2 Shared_MonsterController::Lerp3(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, float t) {
  return t <= 0.5f ? eng::lerp(a, b, 2.0f * t) : eng::lerp(b, c, 2.0f * (t - 0.5f));
}

void Shared_MonsterController::ShowAction(bool action) const {
  if (eng::VectorAnimationPlayer* i = idleAnimation.get()) i->object()->set_active(!action);
  if (eng::VectorAnimationPlayer* a = actionAnimation.get()) a->object()->set_active(action);
}

void Shared_MonsterController::TriggerAction() {
  if (playingAction) return;
  playedJumpSFX = false;
  playingAction = true;
  actionStartTime = eng::Time::now();
  ShowAction(true);
  endPos = startPos + eng::Vec2{0.0f, 6.5f};
}

void Shared_MonsterController::update() {
  if (!playingAction) return;
  const float now = eng::Time::now();
  const float e = now - actionStartTime;
  if (e < animStartJumpDuration) startTime = now;
  if (e > animStartJumpDuration) {
    if (eng::Transform* m = monsterParent.get()) {
      const float k = jumpDuration > 0.0f ? (now - startTime) / jumpDuration : 1.0f;
      const eng::Vec2 p = Lerp3(startPos, endPos, startPos, jumpAnimationCurve.evaluate(k));
      m->set_local_position({p.x, p.y, m->local_position().z});
    }
    // The latch is set on the first frame of the flight and cleared only by the next
    // TriggerAction.
    if (!playedJumpSFX) {
      playedJumpSFX = true;
      PlayOnceOn(*object(), monsterJumpSFX);
    }
    if (eng::Transform* g = giraffePivot.get()) {
      // The factor 1.6 finishes the squash early: in a landing of 0.4256 s the body is lowest
      // after about 0.133 s and upright again after about 0.266 s.
      const float k = animEndJumpDuration > 0.0f ? (now - startTime - jumpDuration) / animEndJumpDuration * 1.6f : 1.0f;
      const eng::Vec2 s = Lerp3({1.0f, 1.0f}, {1.0f, 0.85f}, {1.0f, 1.0f}, k);
      g->set_local_scale({s.x, s.y, 1.0f});
    }
  }
  if (eng::VectorAnimationPlayer* clip = actionAnimation.get()) {
    const float total = animStartJumpDuration + jumpDuration + animEndJumpDuration;
    // With 40 frames and a total of 1.5968 s, 0.8 s gives 20.04 and so frame 20.
    const int n = total > 0.0f ? eng::round_to_int(e / total * static_cast<float>(clip->frame_count())) : 1;
    // Past the last frame (the last few ms of the action) the last one stays.
    clip->set_frame(std::clamp(n, 1, clip->frame_count()));
  }
  // Nothing here puts the monster back at startPos, so the jump curve has to end at 0 or 1 for the
  // flight to finish there.
  if (e >= actionLength) {
    ShowAction(false);
    playingAction = false;
  }
}

void Shared_MonsterController::playEndAnimation() {
  if (eng::Animator* a = gafObjectsParentAnimator.get()) a->set_trigger("playEndingAnim");
}
