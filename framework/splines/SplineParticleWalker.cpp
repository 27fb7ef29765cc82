/*
 * Overwrites the velocities of live particles on every update, choosing each one from the share of
 * life the particle has left. SplineParticleWalker looks the velocity up among the spline's
 * control points; follower derives it from the vectors between its own position and six targets,
 * which update rebuilds each frame so that moving targets are followed.
 */
#include "framework/splines/SplineParticleWalker.h"

#include <algorithm>

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "framework/utils/ExtensionMethods.h"

void SplineParticleWalker::describe(eng::FieldBinder& b) {
  b.field("spline", spline);
  b.field("duration", duration);
  b.field("progress", progress);
  b.field("LookForward", LookForward);
  b.field("mode", mode);
  b.field("goingForward", goingForward);
}

void SplineParticleWalker::update() {
  BezierSpline* s = spline.get();
  eng::ParticleSystem* ps = object()->get_component<eng::ParticleSystem>();
  if (!s || !ps || s->points.empty()) return;
  std::vector<eng::Particle>& live = ps->particles();
  const int count = static_cast<int>(s->points.size());
  // The newest particle is left as the system moves it.
  for (size_t i = 0; i + 1 < live.size(); ++i) {
    eng::Particle& p = live[i];
    // Guards the division below against a zero lifetime.
    if (p.start_lifetime <= 0.0f) continue;
    const float f = p.remaining_lifetime / p.start_lifetime;
    const float at = Vennrit::Utils::ExtensionMethods::Remap(f, 0, 1, 0, static_cast<float>(count));
    // A particle just born maps one past the last point: it takes the last one.
    const int idx = std::clamp(static_cast<int>(at), 0, count - 1);
    // The control point's stored coordinates serve directly as the velocity. With 4 points, a
    // particle at half its life maps to 2 and takes points[2]; as life runs out the index falls
    // towards 0.
    p.velocity = s->points[static_cast<size_t>(idx)];
  }
}

void follower::describe(eng::FieldBinder& b) {
  b.field("target1", target1);
  b.field("target2", target2);
  b.field("target3", target3);
  b.field("target4", target4);
  b.field("target5", target5);
  b.field("target6", target6);
}

eng::Vec3 follower::Bezier(eng::Vec3 P0, eng::Vec3 P2, float t) {
  // With the midpoint as control point the sum reduces to P0 * u + P2 * t, a straight blend.
  const eng::Vec3 P1 = (P0 + P2) * 0.5f;
  const float u = 1.0f - t;
  return P0 * (u * u) + P1 * (2.0f * u * t) + P2 * (t * t);
}

eng::Vec3 follower::VelocityAt(const eng::Vec3 s[6], float L, float r) {
  eng::Vec3 v;
  if (r >= 11.0f * L / 12.0f) {
    v = s[0];
  } else if (r < L / 12.0f) {
    v = s[5];
  } else {
    v = s[5];
    // Finds the window, L / 6 wide, that holds r: for r = 0.8 L, k = 5 starts at 0.75 L and
    // selects s[0] and s[1].
    for (int k = 5; k >= 1; --k) {
      const float lo = static_cast<float>(2 * k - 1) * L / 12.0f;
      if (r < lo) continue;
      const float I = L / 6.0f - (r - lo);
      v = Bezier(s[5 - k], s[6 - k], I / L / 6.0f);
      break;
    }
  }
  // At this scale a segment vector is covered in a sixth of the life: length 2 with L = 3 gives
  // speed 4 for 0.5 s.
  return v * (6.0f / L);
}

void follower::update() {
  eng::Transform* t[6] = {target1.get(), target2.get(), target3.get(), target4.get(), target5.get(), target6.get()};
  for (eng::Transform* x : t)
    if (!x) return;  // an incomplete chain steers nothing
  eng::ParticleSystem* ps = object()->get_component<eng::ParticleSystem>();
  if (!ps) return;
  eng::Vec3 s[6];
  // The first segment starts at this object, the other five at the preceding target.
  s[0] = t[0]->position() - transform().position();
  for (int i = 1; i < 6; ++i) s[i] = t[i]->position() - t[i - 1]->position();
  for (eng::Particle& p : ps->particles())
    if (p.start_lifetime > 0.0f) p.velocity = VelocityAt(s, p.start_lifetime, p.remaining_lifetime);
}
