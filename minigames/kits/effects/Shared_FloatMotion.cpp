/*
 * Moves an object sideways at a steady speed while a curve lifts and lowers it. update adds just
 * the change in curve height since the last frame, so moves made by other code in x and y are
 * kept.
 */
#include "minigames/kits/effects/Shared_FloatMotion.h"

#include "engine/core/random.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"

void Shared_FloatMotion::describe(eng::FieldBinder& b) {
  b.field("yRange", yRange);
  b.field("horizontalSpeed", horizontalSpeed);
  b.field("speed", speed);
  b.field("motionCurve", motionCurve);
  b.field("ignoreGlobalSpeedChange", ignoreGlobalSpeedChange);
  b.field("offset", offset);
  b.field("prevAddition", prevAddition);
  b.field("currAddition", currAddition);
}

void Shared_FloatMotion::on_first_frame() { offset = eng::random().range_float(0.0f, 1.0f); }

void Shared_FloatMotion::Setup(const eng::AnimationCurve& curve, float vSpeed, float hSpeed, float vRange,
                               bool randomizeCurveStartPoint) {
  horizontalSpeed = hSpeed;
  speed = vSpeed;
  motionCurve = curve;
  yRange = vRange;
  // prevAddition is left alone, so a change of curve in mid-flight keeps the base line.
  offset = randomizeCurveStartPoint ? eng::random().range_float(0.0f, 1.0f) : 0.0f;
}

void Shared_FloatMotion::update() {
  if (freeze) return;
  const float a = motionCurve.evaluate(speed * (eng::Time::now() + offset)) * yRange;
  eng::Transform& t = transform();
  const eng::Vec3 p = t.position();
  // With a = 1 and prevAddition = 0.8 the object rises by 0.2.
  t.set_position({p.x + eng::Time::dt() * horizontalSpeed, p.y + a - prevAddition, 0.0f});
  prevAddition = currAddition = a;
}
