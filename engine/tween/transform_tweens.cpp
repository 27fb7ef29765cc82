// The transform's property kinds: moves, scale, rotation, punches, shakes, jumps and paths.
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"

namespace eng {

namespace {

float& comp(Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Value along a chain of segment targets (offsets from the start); segment 0 starts at zero.
Vec3 along_segments(const std::vector<Vec3>& targets, float e) {
  const int n = static_cast<int>(targets.size());
  if (n == 0) return {};
  // With three targets, e = 0.5 gives pos 1.5, so k is 1 and the result lies halfway from the
  // first target to the second. At e = 1 pos is 3, and the min keeps k at 2 with f = 1, which
  // lands on the last target.
  const float pos = clamp01(e) * static_cast<float>(n);
  const int k = std::min(n - 1, static_cast<int>(std::floor(pos)));
  const float f = pos - static_cast<float>(k);
  const Vec3 prev = k == 0 ? Vec3{} : targets[k - 1];
  return lerp_unclamped(prev, targets[k], f);
}

// At least two segments are needed: one to move away and one to come back. A vibrato of 10 over 1
// s gives 10 segments, while over 0.1 s it gives the minimum.
int segment_count(int vibrato, float duration) {
  return std::max(2, static_cast<int>(std::floor(static_cast<float>(vibrato) * duration)));
}

// The first offset is the full punch; later ones alternate sides and shrink, and the last is zero
// so the property returns to its start. With five segments and elasticity 1 the offsets are p,
// -0.8p, 0.6p, -0.4p and 0. Elasticity 0 removes the swings after the first.
std::vector<Vec3> punch_offsets(Vec3 p, int vibrato, float duration, float elasticity) {
  const int n = segment_count(vibrato, duration);
  elasticity = clamp01(elasticity);
  std::vector<Vec3> out(n);
  out[0] = p;
  for (int k = 1; k < n - 1; ++k) {
    const float sgn = (k % 2 == 0) ? 1.0f : -1.0f;
    out[k] = p * (elasticity * sgn * static_cast<float>(n - k) / static_cast<float>(n));
  }
  out[n - 1] = Vec3{};
  return out;
}

std::vector<Vec3> shake_offsets(Vec3 s, int vibrato, float duration, float randomness, bool fade) {
  const int n = segment_count(vibrato, duration);
  std::vector<Vec3> out(n);
  float angle = random().range_float(0.0f, 360.0f);
  for (int k = 0; k < n - 1; ++k) {
    // Each offset points roughly opposite the previous one, give or take randomness degrees, so
    // the motion crosses the start instead of drifting.
    if (k > 0) angle += 180.0f + random().range_float(-randomness, randomness);
    const float rad = angle * kDeg2Rad;
    const Vec3 dir{std::cos(rad), std::sin(rad), std::cos(rad)};
    // With fade and five segments the strengths are 1, 0.8, 0.6 and 0.4 before the closing zero.
    const float a = fade ? 1.0f - static_cast<float>(k) / static_cast<float>(n) : 1.0f;
    out[k] = scale(dir, s) * a;
  }
  out[n - 1] = Vec3{};
  return out;
}

}  // namespace

namespace {
// A transform property driven from its value at the start to `to` (plus the start when relative).
template <Vec3 (Transform::*Get)() const, void (Transform::*Set)(Vec3)>
TweenDriver vec3_driver(Transform& t) {
  // The callbacks keep this raw pointer, so the transform must still exist whenever they run.
  Transform* tr = &t;
  TweenDriver d;
  // The starting value is read here rather than when the tween is built, so changes made in
  // between count. A relative target turns absolute at this point: from 1 with an offset of 2 ends
  // at 3.
  d.start = [tr](TweenRecord& r) {
    r.from = (tr->*Get)();
    if (r.relative) r.to = r.from + r.to;
  };
  // Interpolation is unclamped so that back easings can pass the target.
  d.apply = [tr](TweenRecord& r, float, float e) { (tr->*Set)(lerp_unclamped(r.from, r.to, e)); };
  return d;
}
}  // namespace

Tween TweenManager::vec3_tween(Transform& t, Vec3 to, float duration, TweenDriver d) {
  Tween tw = add(&t, duration, std::move(d));
  // The record exists only once add() has returned, so the target is stored afterwards through its
  // serial. The driver's start needs it, so it must be set before start runs.
  find(tw.serial())->to = to;
  return tw;
}

Tween TweenManager::move(Transform& t, Vec3 to, float duration) {
  return vec3_tween(t, to, duration, vec3_driver<&Transform::position, &Transform::set_position>(t));
}

Tween TweenManager::move_local(Transform& t, Vec3 to, float duration) {
  return vec3_tween(t, to, duration, vec3_driver<&Transform::local_position, &Transform::set_local_position>(t));
}

Tween TweenManager::move_axis(Transform& t, int axis, float to, float duration, bool local) {
  Transform* tr = &t;
  axis = clamp(axis, 0, 2);
  TweenDriver d;
  d.start = [tr, axis, local](TweenRecord& r) {
    // The single target value travels in to.x whatever the axis, and must be read before r.to is
    // overwritten. With axis 1, value 5 and start (1, 2, 3), the target becomes (1, 5, 3), or (1,
    // 7, 3) when relative.
    const float given = r.to.x;
    r.from = local ? tr->local_position() : tr->position();
    r.to = r.from;
    comp(r.to, axis) = r.relative ? comp(r.from, axis) + given : given;
  };
  d.apply = [tr, axis, local](TweenRecord& r, float, float e) {
    // Only this axis: the other axes may be driven by other tweens or code.
    Vec3 p = local ? tr->local_position() : tr->position();
    comp(p, axis) = lerp_unclamped(comp(r.from, axis), comp(r.to, axis), e);
    if (local) tr->set_local_position(p);
    else tr->set_position(p);
  };
  Tween tw = add(&t, duration, std::move(d));
  find(tw.serial())->to = Vec3{to, 0, 0};
  return tw;
}
Tween TweenManager::scale(Transform& t, Vec3 to, float duration) {
  return vec3_tween(t, to, duration, vec3_driver<&Transform::local_scale, &Transform::set_local_scale>(t));
}

namespace {
TweenDriver rotation_driver(Transform* tr, bool local, bool from_quat, Quat q) {
  TweenDriver d;
  d.start = [tr, local, from_quat, q](TweenRecord& r) {
    const Quat cur = local ? tr->local_rotation() : tr->rotation();
    const Vec3 given = from_quat ? q.euler_angles() : r.to;
    // Euler interpolation keeps whole turns: going from 0 to 360 degrees spins once, whereas as
    // quaternions both ends are the same orientation and nothing would move. Relative rotations
    // set full_turns too, because apply picks its branch by that flag alone.
    if (r.full_turns || r.relative) {
      r.full_turns = true;
      r.from = cur.euler_angles();
      r.to = r.relative ? r.from + given : given;
    } else {
      const Quat target = from_quat ? q : Quat::euler(given);
      r.from4 = {cur.x, cur.y, cur.z, cur.w};
      r.to4 = {target.x, target.y, target.z, target.w};
    }
  };
  d.apply = [tr, local](TweenRecord& r, float, float e) {
    Quat v;
    if (r.full_turns) {
      v = Quat::euler(lerp_unclamped(r.from, r.to, e));
    } else {
      // Progress is clamped here, so an overshooting ease stops at the target on this branch but
      // passes it on the Euler one.
      v = slerp(Quat{r.from4.x, r.from4.y, r.from4.z, r.from4.w}, Quat{r.to4.x, r.to4.y, r.to4.z, r.to4.w}, clamp01(e));
    }
    if (local) tr->set_local_rotation(v);
    else tr->set_rotation(v);
  };
  return d;
}
}  // namespace

Tween TweenManager::rotate(Transform& t, Vec3 euler, float duration) {
  Tween tw = add(&t, duration, rotation_driver(&t, false, false, {}));
  find(tw.serial())->to = euler;
  return tw;
}
Tween TweenManager::rotate_local(Transform& t, Vec3 euler, float duration) {
  Tween tw = add(&t, duration, rotation_driver(&t, true, false, {}));
  find(tw.serial())->to = euler;
  return tw;
}
// The quaternion is captured by the driver, so no target has to be written into the record.
Tween TweenManager::rotate_to(Transform& t, Quat q, float duration, bool local) {
  return add(&t, duration, rotation_driver(&t, local, true, q.normalized()));
}

namespace {
enum class Prop { Position, Scale, Rotation };
TweenDriver offsets_driver(Transform* tr, Prop prop, std::function<std::vector<Vec3>()> make, bool snap) {
  TweenDriver d;
  d.start = [tr, prop, make](TweenRecord& r) {
    r.from = prop == Prop::Position ? tr->local_position()
                                    : (prop == Prop::Scale ? tr->local_scale() : tr->local_euler_angles());
    // Offsets are built at start, so a shake draws its random directions then and not when the
    // tween is created.
    r.points = make();
  };
  d.apply = [tr, prop, snap](TweenRecord& r, float, float e) {
    // Offsets are added to the starting value, and along_segments() clamps e, so an overshooting
    // ease cannot go beyond the listed points.
    Vec3 v = r.from + along_segments(r.points, e);
    switch (prop) {
      case Prop::Position:
        // Rounding applies to the resulting local position, not to the offset, so a fractional
        // starting position is snapped as well.
        if (snap) v = {round_half_even(v.x), round_half_even(v.y), round_half_even(v.z)};
        tr->set_local_position(v);
        break;
      case Prop::Scale: tr->set_local_scale(v); break;
      case Prop::Rotation: tr->set_local_euler_angles(v); break;
    }
  };
  return d;
}
}  // namespace

Tween TweenManager::punch_position(Transform& t, Vec3 p, float duration, int vibrato, float elasticity) {
  return add(&t, duration,
             offsets_driver(&t, Prop::Position, [=] { return punch_offsets(p, vibrato, duration, elasticity); }, false));
}
Tween TweenManager::punch_scale(Transform& t, Vec3 p, float duration, int vibrato, float elasticity) {
  return add(&t, duration,
             offsets_driver(&t, Prop::Scale, [=] { return punch_offsets(p, vibrato, duration, elasticity); }, false));
}
Tween TweenManager::punch_rotation(Transform& t, Vec3 p, float duration, int vibrato, float elasticity) {
  return add(&t, duration,
             offsets_driver(&t, Prop::Rotation, [=] { return punch_offsets(p, vibrato, duration, elasticity); }, false));
}
// Of the punches and shakes, only this one passes a snapping choice; the others hand the driver
// false.
Tween TweenManager::shake_position(Transform& t, float duration, Vec3 s, int vibrato, float randomness, bool snapping,
                                   bool fade_out) {
  return add(&t, duration, offsets_driver(&t, Prop::Position, [=] {
    return shake_offsets(s, vibrato, duration, randomness, fade_out);
  }, snapping));
}
Tween TweenManager::shake_scale(Transform& t, float duration, Vec3 s, int vibrato, float randomness, bool fade_out) {
  return add(&t, duration, offsets_driver(&t, Prop::Scale, [=] {
    return shake_offsets(s, vibrato, duration, randomness, fade_out);
  }, false));
}
Tween TweenManager::shake_rotation(Transform& t, float duration, Vec3 s, int vibrato, float randomness, bool fade_out) {
  return add(&t, duration, offsets_driver(&t, Prop::Rotation, [=] {
    return shake_offsets(s, vibrato, duration, randomness, fade_out);
  }, false));
}

Tween TweenManager::jump(Transform& t, Vec3 end, float height, int count, float duration) {
  Transform* tr = &t;
  count = std::max(1, count);
  TweenDriver d;
  d.start = [tr](TweenRecord& r) {
    r.from = tr->position();
    if (r.relative) r.to = r.from + r.to;
  };
  d.apply = [tr, height, count](TweenRecord& r, float frac, float e) {
    Vec3 p = lerp_unclamped(r.from, r.to, e);
    if (frac < 1.0f) {
      // Hop height follows frac while travel follows the eased e, so hops take equal shares of
      // frac under any easing. With two hops of height 3, frac 0.25 gives u = 0.5 and the full 3
      // units, and frac 0.5 gives u = 0, back on the line.
      const float x = frac * static_cast<float>(count);
      const float u = x - std::floor(x);
      p.y += height * 4.0f * u * (1.0f - u);
    }
    tr->set_position(p);
  };
  Tween tw = add(&t, duration, std::move(d));
  find(tw.serial())->to = end;
  return tw;
}

Tween TweenManager::path(Transform& t, std::vector<Vec3> waypoints, float duration) {
  Transform* tr = &t;
  TweenDriver d;
  d.start = [tr, waypoints](TweenRecord& r) {
    r.from = tr->position();
    r.points.clear();
    r.points.push_back(r.from);
    r.axis = 0;  // offset from point index to waypoint index
    for (size_t i = 0; i < waypoints.size(); ++i) {
      // A first waypoint within about 1e-5 of the start is dropped because the start already
      // stands for it, and the index offset changes to match. Normally points are start, A, B with
      // axis 1, so point 1 is waypoint 0; if A is dropped, they are start, B with axis 0, so point
      // 1 is waypoint 1.
      if (i == 0 && (waypoints[0] - r.from).sqr_magnitude() < 1e-10f) {
        r.axis = 0;
        continue;
      }
      if (i == 0) r.axis = 1;
      r.points.push_back(waypoints[i]);
    }
    // Starting below zero lets index 0 fire on the first apply.
    r.last_waypoint = -1;
  };
  d.apply = [tr](TweenRecord& r, float, float e) {
    const auto& pts = r.points;
    float total = 0;
    std::vector<float> cum{0.0f};
    // Running lengths make progress proportional to distance, not to waypoint count. For segments
    // of length 1 and 3, e = 0.5 gives s = 2, which is a third of the way along the second
    // segment.
    for (size_t i = 1; i < pts.size(); ++i) cum.push_back(total += distance(pts[i - 1], pts[i]));
    const float s = clamp01(e) * total;
    size_t seg = 1;
    while (seg + 1 < pts.size() && cum[seg] < s) ++seg;
    Vec3 p = pts[0];
    if (pts.size() > 1) {
      const float len = cum[seg] - cum[seg - 1];
      // Repeated waypoints give a zero-length segment; taking its end point avoids dividing by
      // zero.
      p = len > 0 ? lerp(pts[seg - 1], pts[seg], (s - cum[seg - 1]) / len) : pts[seg];
    }
    tr->set_position(p);
    // Waypoints reached so far, fired in order (0 at the start).
    int reached = 0;
    // The tolerance grows with path length, so rounding in the summed lengths does not hold back a
    // waypoint that has been reached.
    const float tol = 1e-5f * std::max(1.0f, total);
    for (size_t j = 1; j < pts.size(); ++j)
      if (cum[j] <= s + tol) reached = static_cast<int>(j) - r.axis;
    const uint64_t serial = r.serial;
    // One large time step can pass several waypoints, and each still gets its own call.
    for (int i = r.last_waypoint + 1; i <= reached; ++i) {
      r.last_waypoint = i;
      if (r.on_waypoint) {
        // The callback is copied so it survives if the call replaces or destroys the stored one.
        // It may also end this tween, so the record is looked up again by the saved serial before
        // r is used further.
        auto fn = r.on_waypoint;
        fn(i);
        TweenRecord* again = tweens().find(serial);
        if (!again || again->dead) return;
      }
    }
  };
  return add(&t, duration, std::move(d));
}

}  // namespace eng
