/*
 * Animates memory items by sampling curves: a MemorySubClip turns a curve value into a clip frame,
 * and MemoryClipAnimator applies it, with a move for reveal and hide, in one of three states timed
 * from a single startTime. The falcon, butterfly and chicken classes bring their own clips, and
 * the latter two add effects through OnRevealStart or OnStep. A running reveal or hide cannot be
 * interrupted by Reveal, Hide or Idle, while an idle can. The honey jar works apart from this, as
 * a routine that flies the scene's spoon to the jar, plays it and shakes the jar.
 */
#include "minigames/kits/memory/MemoryItemAnimators.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "minigames/kits/memory/Shared_OutlineGlow.h"

void MemorySubClip::describe(eng::FieldBinder& b) {
  b.field("startFrame", startFrame);
  b.field("endFrame", endFrame);
  b.field("endPosition", endPosition);
  b.field("movementCurve", movementCurve);
  b.field("duration", duration);
  b.field("reversed", reversed);
}

unsigned int MemorySubClip::FrameAt(float c) const {
  const float v = reversed ? std::fabs(c - 1.0f) : c;
  const float f = static_cast<float>(startFrame) + v * (static_cast<float>(endFrame) - static_cast<float>(startFrame));
  const float r = std::nearbyint(f);  // the default rounding: halves to even
  // Converting a negative float to unsigned is undefined, so everything up to 0 becomes frame 0.
  return r <= 0.0f ? 0u : static_cast<unsigned int>(r);
}

// ---- the shared design ----

void MemoryClipAnimator::describe(eng::FieldBinder& b) {
  b.field("correspondingLetterSound", correspondingLetterSound);
  b.field("animationStartTime", animationStartTime);
}

// Both lists are gathered once, so glows created later are not reached. The second one covers the
// whole scene and therefore holds this item's own glows too.
void MemoryClipAnimator::on_create() {
  outlineObjects.clear();
  for (Shared_OutlineGlow* g : object()->get_components_in_children<Shared_OutlineGlow>(true)) outlineObjects.emplace_back(g);
  otherOutlineObjects.clear();
  for (Shared_OutlineGlow* g : eng::world().find_all<Shared_OutlineGlow>(true)) otherOutlineObjects.emplace_back(g);
}

// The call goes by name, so each derived class has to register "PlayIdleAnimation" in its reflect.
void MemoryClipAnimator::on_first_frame() { invoke("PlayIdleAnimation", animationStartTime); }

void MemoryClipAnimator::Reveal() {
  if (playStandUp || playSitDown) return;
  // Switching off comes first because the scene-wide list includes this item's own glows; the
  // other way round they would end up dark.
  for (const auto& h : otherOutlineObjects)
    if (Shared_OutlineGlow* g = h.get()) g->DisableEffect();
  for (const auto& h : outlineObjects)
    if (Shared_OutlineGlow* g = h.get()) g->EnableEffect();
  playIdle = false;
  if (eng::VectorAnimationPlayer* clip = ClipObject()) {
    // The move starts from wherever the clip stands now, not from a fixed rest position.
    const eng::Vec3 p = clip->transform().local_position();
    startPosition = {p.x, p.y};
  }
  startTime = eng::Time::now();
  playStandUp = true;
  OnRevealStart();
}

// The outlines stay as they are here; a later Reveal clears them through its scene-wide list.
void MemoryClipAnimator::Hide() {
  if (playStandUp || playSitDown) return;
  playIdle = false;
  if (eng::VectorAnimationPlayer* clip = ClipObject()) {
    const eng::Vec3 p = clip->transform().local_position();
    startPosition = {p.x, p.y};
  }
  startTime = eng::Time::now();
  playSitDown = true;
}

void MemoryClipAnimator::Idle() {
  // startTime is shared by all three states, so setting it during a reveal or hide would restart
  // that movement.
  if (playStandUp || playSitDown) return;
  startTime = eng::Time::now();
  playIdle = true;
}

// The result is not limited to 1: with a duration of 0.5 s it is 0.4 after 0.2 s and 2 after 1 s.
// A duration of zero or less counts as finished, so a reveal or hide then completes in its first
// update.
float MemoryClipAnimator::Progress(const MemorySubClip& clip) const {
  if (clip.duration <= 0.0f) return 1.0f;
  return (eng::Time::now() - startTime) / clip.duration;
}

void MemoryClipAnimator::Apply(const MemorySubClip& clip, float c, bool move) {
  // The frame is recorded even when there is no player to show it.
  frame = clip.FrameAt(c);
  eng::VectorAnimationPlayer* player = ClipObject();
  if (!player) return;
  player->set_frame(static_cast<int>(frame));
  if (!move) return;
  const eng::Vec2 p = eng::lerp(startPosition, clip.endPosition, c);
  player->transform().set_local_position({p.x, p.y, 0.0f});
}

void MemoryClipAnimator::update() {
  if (playStandUp) {
    const MemorySubClip& clip = RevealClip();
    const float u = Progress(clip);
    const float c = clip.movementCurve.evaluate(u);
    Apply(clip, c, true);
    OnStep(true, c);
    if (u >= 1.0f) {
      playStandUp = false;
      // The last step usually lands a little past 1, so the curve is sampled once more at exactly
      // 1 and the resting pose does not depend on the frame rate. No other state follows a reveal:
      // the item holds this pose until the next call.
      const float end = clip.movementCurve.evaluate(1.0f);
      Apply(clip, end, true);
      OnStep(true, end);
      if (eng::AudioSource* a = Audio(); a && correspondingLetterSound) a->play_one_shot(correspondingLetterSound);
    }
  } else if (playSitDown) {
    const MemorySubClip& clip = HideClip();
    const float u = Progress(clip);
    const float c = clip.movementCurve.evaluate(u);
    Apply(clip, c, true);
    OnStep(false, c);
    if (u >= 1.0f) {
      playSitDown = false;
      Apply(clip, clip.movementCurve.evaluate(1.0f), true);
      // A finished hide passes into idle by itself, with the clock restarted so that the idle
      // curve begins at 0.
      startTime = eng::Time::now();
      playIdle = true;
    }
  } else if (playIdle) {
    // Idle changes frames only and has no end of its own; once its duration is over, the curve's
    // values beyond 1 decide what is shown.
    const MemorySubClip& clip = IdleClip();
    Apply(clip, clip.movementCurve.evaluate(Progress(clip)), false);
  }
}

// ---- falcon ----

void FalconMemoryController::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("falconReference", falconReference);
  b.field("revealClip", revealClip);
  b.field("hideClip", hideClip);
  b.field("idleClip", idleClip);
}

void FalconMemoryController::reflect(eng::ClassBuilder<FalconMemoryController>& b) {
  b.method("PlayRevealAnimation", &FalconMemoryController::PlayRevealAnimation)
      .method("PlayHideAnimation", &FalconMemoryController::PlayHideAnimation)
      .method("PlayIdleAnimation", &FalconMemoryController::PlayIdleAnimation);
}

// ---- butterfly ----

void ButterflyMemoryController::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("butterflyReference", butterflyReference);
  b.field("flowerReference", flowerReference);
  b.field("scaleYOnAction", scaleYOnAction);
  b.field("rotationOnAction", rotationOnAction);
  b.field("wingFlagSfx", wingFlagSfx);
  b.field("revealClip", revealClip);
  b.field("hideClip", hideClip);
  b.field("idleClip", idleClip);
}

void ButterflyMemoryController::reflect(eng::ClassBuilder<ButterflyMemoryController>& b) {
  b.method("PlayRevealAnimation", &ButterflyMemoryController::PlayRevealAnimation)
      .method("PlayHideAnimation", &ButterflyMemoryController::PlayHideAnimation)
      .method("PlayIdleAnimation", &ButterflyMemoryController::PlayIdleAnimation);
}

void ButterflyMemoryController::OnRevealStart() {
  if (eng::AudioSource* a = Audio(); a && wingFlagSfx) a->play_one_shot(wingFlagSfx);
}

// A reveal takes the flower from its action pose to upright, a hide the other way. With
// scaleYOnAction 0.8 and rotationOnAction 10, c = 0.25 gives scale 0.85 and angle 7.5 on a reveal,
// 0.95 and 2.5 on a hide. The x scale is set to 1 each time, while z is kept.
void ButterflyMemoryController::OnStep(bool revealing, float c) {
  eng::Transform* flower = flowerReference.get();
  if (!flower) return;
  const float from = revealing ? scaleYOnAction : 1.0f, to = revealing ? 1.0f : scaleYOnAction;
  const float rFrom = revealing ? rotationOnAction : 0.0f, rTo = revealing ? 0.0f : rotationOnAction;
  const eng::Vec3 s = flower->local_scale();
  flower->set_local_scale({1.0f, eng::lerp(from, to, c), s.z});
  const eng::Vec3 e = flower->local_euler_angles();
  flower->set_local_euler_angles({e.x, e.y, eng::lerp(rFrom, rTo, c)});
}

// ---- chicken ----

void ChickenMemoryController::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("chickenReference", chickenReference);
  b.field("chickenSounds", chickenSounds);
  b.field("standClip", standClip);
  b.field("sitClip", sitClip);
  b.field("idleClip", idleClip);
}

void ChickenMemoryController::reflect(eng::ClassBuilder<ChickenMemoryController>& b) {
  b.method("PlayStandUpAnimation", &ChickenMemoryController::PlayStandUpAnimation)
      .method("PlaySitDownAnimation", &ChickenMemoryController::PlaySitDownAnimation)
      .method("PlayIdleAnimation", &ChickenMemoryController::PlayIdleAnimation);
}

void ChickenMemoryController::OnRevealStart() {
  // An empty list has to leave before the draw, which would have no valid index to return.
  if (chickenSounds.empty()) return;
  const auto& clip = chickenSounds[eng::random().range_int(0, static_cast<int>(chickenSounds.size()))];
  if (eng::AudioSource* a = Audio(); a && clip) a->play_one_shot(clip);
}

// ---- honey jar ----

void HoneyJarMemoryController::describe(eng::FieldBinder& b) {
  b.field("honeyPosition", honeyPosition);
  b.field("noteSFX", noteSFX);
  b.field("correspondingLetterSound", correspondingLetterSound);
}

void HoneyJarMemoryController::reflect(eng::ClassBuilder<HoneyJarMemoryController>& b) {
  b.method("PlayAction", &HoneyJarMemoryController::PlayAction)
      .method("ResetHoneySpoon", &HoneyJarMemoryController::ResetHoneySpoon)
      .method("PlayEndAnimation", &HoneyJarMemoryController::PlayEndAnimation);
}

void HoneyJarMemoryController::on_create() {
  // The spoon is looked up in the whole scene, not among the jar's children. Without one both
  // handles are null, and FlySpoon then ends at once.
  HoneySpoonMemoryController* spoon = eng::world().find_first<HoneySpoonMemoryController>(true);
  honeyController = eng::Handle<HoneySpoonMemoryController>(spoon);
  honeySpoonReference = eng::Handle<eng::Transform>(spoon ? &spoon->transform() : nullptr);
}

void HoneyJarMemoryController::on_first_frame() {
  // The spoon's resting place is read on the first frame, and ResetHoneySpoon flies back to it, so
  // no flight may have moved the spoon by then.
  if (eng::Transform* s = honeySpoonReference.get()) defaultHoneySpoonPosition = {s->position().x, s->position().y};
}

void HoneyJarMemoryController::PlayAction() { start_routine(Action()); }

void HoneyJarMemoryController::ResetHoneySpoon() {
  start_routine(FlySpoon({defaultHoneySpoonPosition.x, defaultHoneySpoonPosition.y, 0.0f}));
}

eng::Routine HoneyJarMemoryController::FlySpoon(eng::Vec3 to) {
  eng::Transform* s = honeySpoonReference.get();
  if (!s) co_return;
  const eng::Vec3 from = s->position();
  const float began = eng::Time::now();
  for (;;) {
    const float f = (eng::Time::now() - began) / 0.2f;
    // The handle is resolved again after every wait, since the spoon may have been destroyed in
    // the meantime.
    s = honeySpoonReference.get();
    if (!s || f > 1.0f) co_return;
    const eng::Vec3 p = eng::slerp(from, to, f);
    s->set_position({p.x, p.y, 0.0f});
    co_await eng::NextFrame{};
  }
}

// The steps run in sequence: up to 0.2 s of flight, 0.3 s for the spoon's clip, the note with a
// 0.2 s shake, then the letter sound, about 0.7 s after the start. Without a spoon the flight is
// skipped and the rest still plays.
eng::Routine HoneyJarMemoryController::Action() {
  const eng::Vec3 jar = transform().position();
  co_await FlySpoon({jar.x + honeyPosition.x, jar.y + honeyPosition.y, 0.0f});
  if (HoneySpoonMemoryController* spoon = honeyController.get())
    if (eng::ClipAnimation* a = spoon->animatedSpoon.get()) a->play();
  co_await eng::Seconds{0.3};
  if (eng::AudioSource* a = Audio(); a && noteSFX) a->play_one_shot(noteSFX);
  // The local position is saved before the shake and written back after the same 0.2 s, so
  // repeated actions do not let the jar drift in x or y.
  const eng::Vec3 local = transform().local_position();
  eng::tweens().shake_position(transform(), 0.2f, eng::Vec3{1.0f / 3.0f, 1.0f / 3.0f, 0.0f}, 40, 90.0f, false, true);
  co_await eng::Seconds{0.2};
  transform().set_local_position({local.x, local.y, 0.0f});
  if (eng::AudioSource* a = Audio(); a && correspondingLetterSound) a->play_one_shot(correspondingLetterSound);
}
