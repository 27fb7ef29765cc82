/*
 * Moves an object along a spline over time, and spreads copies of objects along one at creation.
 * The walker advances progress, resolves an overrun by its mode, and only then asks the spline for
 * the point and direction. The decorator makes one pass over its items per frequency count, at
 * equal steps of t.
 */
#include "framework/splines/SplineWalker.h"

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

void SplineWalker::describe(eng::FieldBinder& b) {
  b.field("spline", spline);
  b.field("duration", duration);
  b.field("progress", progress);
  b.field("LookForward", LookForward);
  b.field("mode", mode);
  b.field("canFollow", canFollow);
  b.field("isGlobal", isGlobal);
  b.field("goingForward", goingForward);
}

void SplineWalker::update() {
  if (!canFollow) return;
  BezierSpline* s = spline.get();
  if (!s) return;
  // Without a positive duration one update crosses the whole spline.
  const float step = duration > 0.0f ? eng::Time::dt() / duration : 1.0f;
  if (goingForward) {
    progress += step;
    if (progress > 1.0f) {
      // An overrun to 1.05 becomes 1 in Once, 0.05 in Loop, and 0.95 heading back in PingPong.
      switch (mode) {
        case SplineWalkerMode::Once: progress = 1.0f; break;
        case SplineWalkerMode::Loop: progress -= 1.0f; break;
        case SplineWalkerMode::PingPong:
          progress = 2.0f - progress;
          goingForward = false;
          break;
      }
    }
  } else {
    progress -= step;
    if (progress < 0.0f) {
      // Reflects the overrun at the start, so -0.05 becomes 0.05 heading forward again.
      progress = -progress;
      goingForward = true;
    }
  }
  const eng::Vec3 p = s->GetPoint(progress);
  if (isGlobal) transform().set_position(p);
  else transform().set_local_position(p);
  if (LookForward) transform().look_at(p + s->GetDirection(progress));
}

void SplineDecorator::describe(eng::FieldBinder& b) {
  b.field("spline", spline);
  b.field("frequency", frequency);
  b.field("lookForward", lookForward);
  b.field("items", items);
}

void SplineDecorator::on_create() {
  BezierSpline* s = spline.get();
  if (frequency < 1 || items.empty() || !s) return;
  const float n = static_cast<float>(frequency * static_cast<int>(items.size()));
  // Two passes over three items give t = 0, 1/6 and so on up to 5/6; t = 1 is left out, so a
  // closed spline gets no two copies at its seam.
  const float step = 1.0f / n;
  int k = 0;
  for (int p = 0; p < frequency; ++p) {
    for (auto& h : items) {
      eng::Transform* item = h.get();
      // k advances before the null check, so a missing item leaves a gap and the others keep their
      // places.
      const float t = static_cast<float>(k++) * step;
      if (!item) continue;
      eng::Object* copy = eng::world().instantiate(*item->object());
      if (!copy) continue;
      const eng::Vec3 pos = s->GetPoint(t);
      copy->transform().set_local_position(pos);
      if (lookForward) copy->transform().look_at(pos + s->GetDirection(t));
      copy->transform().set_parent(&transform(), true);
    }
  }
}
