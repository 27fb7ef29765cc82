/*
 * Moves, grows and shrinks one sprite through tweens, and steps a sound along with it. The base
 * on_enable finds the sprite, and the other calls act on that handle; without a sprite they
 * animate nothing, though newPosition is still stored. The derived guides differ in what showing
 * at a point means: the arrow guide only moves there and needs the inherited showArraw() to grow,
 * while the effect indicator does both.
 */
#include "lessons/tracing/TracingGuides.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"

void TracingGuideBase::on_enable() {
  eng::SpriteRenderer* sr = object()->get_component_in_children<eng::SpriteRenderer>(true);
  arrow = eng::Handle<eng::Object>(sr ? sr->object() : nullptr);
  if (eng::Object* a = arrow.get()) {
    arrowDefPosition = a->transform().position();
    // Read before the next line zeroes the scale, because showArraw() grows back to this value.
    arrowDefScale = a->transform().local_scale();
    a->transform().set_local_scale({0, 0, 0});
  }
}

void TracingGuideBase::showArraw() {
  if (eng::Object* a = arrow.get()) eng::tweens().scale(a->transform(), arrowDefScale, 0.35f).ease(eng::Ease::OutBack);
}

// The delay equals the 0.35 s growth, so a hide called right after a show starts as the growth
// ends.
void TracingGuideBase::hideArrow() {
  if (eng::Object* a = arrow.get())
    eng::tweens().scale(a->transform(), eng::Vec3{0, 0, 0}, 0.23f).ease(eng::Ease::InBack).delay(0.35f);
}

void TracingGuideBase::hideArrowImediate() {
  if (eng::Object* a = arrow.get()) a->transform().set_local_scale({0, 0, 0});
}

void TracingGuideBase::moveTowardPoint() {
  if (eng::Object* a = arrow.get()) eng::tweens().move(a->transform(), newPosition, 0.1f).id("indicator");
}

void TracingGuideBase::moveToPoint(eng::Vec3 p) {
  newPosition = p;
  moveTowardPoint();
}

void TracingGuideBase::rotateTowardPoint() {
  eng::Object* a = arrow.get();
  if (!a) return;
  // The angle runs from the arrow's present position to newPosition: a target straight above gives
  // atan2 = 1.5708, times 57.29578 = 90 degrees.
  const eng::Vec3 d = newPosition - a->transform().position();
  a->transform().set_euler_angles({0, 0, std::atan2(d.y, d.x) * 57.29578f});
}

void TracingArrowGuideController::describe(eng::FieldBinder& b) {
  b.field("listindecatorStepsSfx", listindecatorStepsSfx);
  b.field("isIncrease", isIncrease);
}

void TracingArrowGuideController::on_enable() {
  eng::AudioSource* s = object()->get_component<eng::AudioSource>();
  if (!s) s = object()->add_component<eng::AudioSource>();
  s->set_volume(kStepVolume);
  sfxAudioSource = eng::Handle<eng::AudioSource>(s);
  TracingGuideBase::on_enable();
}

void TracingArrowGuideController::showArraw(eng::Vec3 p) { TracingGuideBase::moveToPoint(p); }

void TracingArrowGuideController::moveToPoint(eng::Vec3 p) {
  playIndecatorStepSfx();
  TracingGuideBase::moveToPoint(p);
}

void TracingArrowGuideController::playIndecatorStepSfx() {
  const int count = static_cast<int>(listindecatorStepsSfx.size());
  if (count == 0) return;
  if (isIncrease) {
    ++indecatorStepSfxIndex;
    if (indecatorStepSfxIndex >= count - 1) isIncrease = false;
  } else {
    --indecatorStepSfxIndex;
    if (indecatorStepSfxIndex <= 0) isIncrease = true;
  }
  // With a single clip and isIncrease set, the index swings between 1 and 0; the clamp keeps the
  // lookup at 0.
  const int i = std::clamp(indecatorStepSfxIndex, 0, count - 1);
  if (eng::AudioSource* s = sfxAudioSource.get()) s->play_one_shot(listindecatorStepsSfx[i]);
}

void TracingEffectIndecatorController::showArraw(eng::Vec3 firstDotPosition) {
  moveToPoint(firstDotPosition);
  TracingGuideBase::showArraw();
}
