#include "engine/tween/tween.h"

#include <cmath>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/field_binder.h"
#include "engine/data/registry.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphics.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace eng {

namespace {

constexpr double kTol = Time::kWaitTolerance;

float& comp(Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Value along a chain of segment targets (offsets from the start); segment 0 starts at zero.
Vec3 along_segments(const std::vector<Vec3>& targets, float e) {
  const int n = static_cast<int>(targets.size());
  if (n == 0) return {};
  const float pos = clamp01(e) * static_cast<float>(n);
  const int k = std::min(n - 1, static_cast<int>(std::floor(pos)));
  const float f = pos - static_cast<float>(k);
  const Vec3 prev = k == 0 ? Vec3{} : targets[k - 1];
  return lerp_unclamped(prev, targets[k], f);
}

int segment_count(int vibrato, float duration) {
  return std::max(2, static_cast<int>(std::floor(static_cast<float>(vibrato) * duration)));
}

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
    if (k > 0) angle += 180.0f + random().range_float(-randomness, randomness);
    const float rad = angle * kDeg2Rad;
    const Vec3 dir{std::cos(rad), std::sin(rad), std::cos(rad)};
    const float a = fade ? 1.0f - static_cast<float>(k) / static_cast<float>(n) : 1.0f;
    out[k] = scale(dir, s) * a;
  }
  out[n - 1] = Vec3{};
  return out;
}

}  // namespace

TweenManager& tweens() {
  static TweenManager m;
  return m;
}

// ---- Tween handle ----

TweenRecord* Tween::rec() const {
  TweenRecord* r = tweens().find(serial_);
  return (r && !r->dead) ? r : nullptr;
}
bool Tween::alive() const { return rec() != nullptr; }
bool Tween::started() const { auto* r = rec(); return r && r->started; }
bool Tween::paused() const { auto* r = rec(); return r && r->paused; }
Tween& Tween::ease(Ease e) { if (auto* r = rec()) r->ease = e; return *this; }
Tween& Tween::delay(float s) { if (auto* r = rec()) r->delay = std::max(0.0f, s); return *this; }
Tween& Tween::loops(int count, LoopType type) {
  if (auto* r = rec()) {
    r->loops = count == 0 ? 1 : (count < 0 ? -1 : count);
    r->loop_type = type;
  }
  return *this;
}
Tween& Tween::id(std::string id) { if (auto* r = rec()) r->id = std::move(id); return *this; }
Tween& Tween::target(const Trackable* t) {
  if (auto* r = rec()) {
    Object* o = nullptr;
    if (t) {
      o = const_cast<Object*>(dynamic_cast<const Object*>(t));
      if (!o) if (auto* c = dynamic_cast<const Component*>(t)) o = c->object();
      if (!o) if (auto* tr = dynamic_cast<const Transform*>(t)) o = tr->object();
    }
    r->owner = Handle<Object>(o);
    r->has_owner = o != nullptr;
  }
  return *this;
}
Tween& Tween::relative(bool v) { if (auto* r = rec()) r->relative = v; return *this; }
Tween& Tween::full_turns(bool f) { if (auto* r = rec()) r->full_turns = f; return *this; }
Tween& Tween::on_start(std::function<void()> fn) { if (auto* r = rec()) r->on_start = std::move(fn); return *this; }
Tween& Tween::on_complete(std::function<void()> fn) { if (auto* r = rec()) r->on_complete = std::move(fn); return *this; }
Tween& Tween::on_waypoint(std::function<void(int)> fn) { if (auto* r = rec()) r->on_waypoint = std::move(fn); return *this; }
void Tween::kill(bool complete) const { tweens().kill(*this, complete); }
void Tween::pause() const { if (auto* r = rec()) r->paused = true; }
void Tween::resume() const { if (auto* r = rec()) r->paused = false; }

// ---- manager ----

TweenRecord* TweenManager::find(uint64_t serial) const {
  auto it = by_serial_.find(serial);
  return it == by_serial_.end() ? nullptr : it->second;
}

Object* TweenManager::owner_of(const Trackable* t) {
  if (!t) return nullptr;
  if (auto* o = dynamic_cast<const Object*>(t)) return const_cast<Object*>(o);
  if (auto* c = dynamic_cast<const Component*>(t)) return c->object();
  if (auto* tr = dynamic_cast<const Transform*>(t)) return tr->object();
  return nullptr;
}

Tween TweenManager::add(const Trackable* driven, float duration, TweenDriver d) {
  auto r = std::make_unique<TweenRecord>();
  r->serial = next_serial_++;
  r->driven = Handle<Trackable>(driven);
  r->has_driven = driven != nullptr;
  Object* o = owner_of(driven);
  r->owner = Handle<Object>(o);
  r->has_owner = o != nullptr;
  r->duration = duration;
  r->driver = std::move(d);
  // Created before this frame's tween phase: first visited in it with elapsed 0. Created in or after
  // the phase, or between frames: its first visit is next frame's and already counts that frame's dt.
  const bool in_frame = Time::wait_frame() == Time::frame();
  r->visited = !(in_frame && last_update_frame_ != Time::frame());
  by_serial_[r->serial] = r.get();
  const uint64_t s = r->serial;
  (updating_ ? incoming_ : records_).push_back(std::move(r));
  return Tween(s);
}

Tween TweenManager::custom(const Trackable* driven, TweenDriver d, float duration) { return add(driven, duration, std::move(d)); }

bool TweenManager::target_gone(const TweenRecord& r) const {
  return (r.has_driven && !r.driven.get()) || (r.has_owner && !r.owner.get());
}

bool TweenManager::in_scope(const TweenRecord& r, TweenScope s) const {
  if (s == TweenScope::Everything) return true;
  if (!r.has_owner) return true;
  Object* o = r.owner.get();
  return o && !o->persistent();
}

void TweenManager::begin(TweenRecord& r) {
  r.started = true;
  if (r.driver.start) r.driver.start(r);
  if (r.on_start) {
    auto fn = r.on_start;  // the callback may replace or kill this tween
    fn();
  }
}

void TweenManager::write_at(TweenRecord& r, double local) {
  const double d = r.duration;
  double k = std::floor(local / d);
  double frac = local / d - k;
  if (r.loops > 0 && k > r.loops - 1) {
    k = r.loops - 1;
    frac = 1.0;
  }
  float t = static_cast<float>(frac);
  if (r.loop_type == LoopType::Yoyo && static_cast<int64_t>(k) % 2 == 1) t = 1.0f - t;
  if (r.driver.apply) r.driver.apply(r, t, ease_value(r.ease, t));
}

void TweenManager::finish(TweenRecord& r) {
  const bool backwards = r.loop_type == LoopType::Yoyo && r.loops > 0 && (r.loops - 1) % 2 == 1;
  const float t = backwards ? 0.0f : 1.0f;
  if (r.driver.apply) r.driver.apply(r, t, t);
  r.dead = true;
  if (r.on_complete) {
    auto fn = r.on_complete;
    fn();
  }
}

void TweenManager::step(TweenRecord& r, float dt) {
  if (target_gone(r)) {
    r.dead = true;
    return;
  }
  if (r.paused) return;
  if (!r.visited) r.visited = true;
  else r.elapsed += dt;
  if (!r.started) {
    if (r.elapsed + kTol < r.delay) return;
    begin(r);
    if (r.dead || target_gone(r)) {
      r.dead = true;
      return;
    }
  }
  const double local = r.elapsed - r.delay;
  if (r.duration <= 0 || (r.loops > 0 && local + kTol >= static_cast<double>(r.duration) * r.loops)) {
    finish(r);
    return;
  }
  write_at(r, std::max(0.0, local));
}

void TweenManager::update(float dt) {
  updating_ = true;
  last_update_frame_ = Time::frame();
  const size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRecord& r = *records_[i];
    if (!r.dead) step(r, dt);
  }
  updating_ = false;
  std::vector<std::unique_ptr<TweenRecord>> keep;
  keep.reserve(records_.size() + incoming_.size());
  for (auto* list : {&records_, &incoming_})
    for (auto& r : *list) {
      if (r->dead) by_serial_.erase(r->serial);
      else keep.push_back(std::move(r));
    }
  incoming_.clear();
  records_ = std::move(keep);
}

void TweenManager::clear() {
  last_update_frame_ = -1;
  if (updating_) {
    // From inside a callback: the phase still walks the records, so only mark them.
    for (auto* list : {&records_, &incoming_})
      for (auto& r : *list) r->dead = true;
    return;
  }
  records_.clear();
  incoming_.clear();
  by_serial_.clear();
  body_mover = nullptr;
}

template <class F>
int TweenManager::each_live(F&& fn) {
  // Over a snapshot of serials: the callbacks of completed kills may add or kill tweens.
  std::vector<uint64_t> serials;
  for (auto* list : {&records_, &incoming_})
    for (auto& r : *list)
      if (!r->dead) serials.push_back(r->serial);
  int n = 0;
  for (uint64_t s : serials) {
    TweenRecord* r = find(s);
    if (r && !r->dead && fn(*r)) ++n;
  }
  return n;
}

void TweenManager::kill(Tween t, bool complete) {
  TweenRecord* r = find(t.serial());
  if (!r || r->dead) return;
  if (complete && !target_gone(*r)) {
    if (!r->started) {
      r->started = true;
      if (r->driver.start) r->driver.start(*r);
    }
    finish(*r);
  } else {
    r->dead = true;
  }
}

int TweenManager::kill_id(const std::string& id, bool complete) {
  return each_live([&](TweenRecord& r) {
    if (r.id != id) return false;
    kill(Tween(r.serial), complete);
    return true;
  });
}

int TweenManager::kill_target(const Trackable* t, bool complete) {
  Object* o = owner_of(t);
  if (!o) return 0;
  return each_live([&](TweenRecord& r) {
    if (!r.has_owner || r.owner.get_existing() != o) return false;
    kill(Tween(r.serial), complete);
    return true;
  });
}

int TweenManager::kill_all(TweenScope scope, bool complete) {
  return each_live([&](TweenRecord& r) {
    if (!in_scope(r, scope)) return false;
    kill(Tween(r.serial), complete);
    return true;
  });
}

void TweenManager::pause_all(TweenScope scope) {
  each_live([&](TweenRecord& r) { return in_scope(r, scope) ? (r.paused = true) : false; });
}
void TweenManager::resume_all(TweenScope scope) {
  each_live([&](TweenRecord& r) {
    if (in_scope(r, scope)) r.paused = false;
    return true;
  });
}
void TweenManager::pause_target(const Trackable* t) {
  Object* o = owner_of(t);
  each_live([&](TweenRecord& r) { return (o && r.has_owner && r.owner.get_existing() == o) ? (r.paused = true) : false; });
}
void TweenManager::resume_target(const Trackable* t) {
  Object* o = owner_of(t);
  each_live([&](TweenRecord& r) {
    if (o && r.has_owner && r.owner.get_existing() == o) r.paused = false;
    return true;
  });
}
void TweenManager::pause_id(const std::string& id) {
  each_live([&](TweenRecord& r) { return r.id == id ? (r.paused = true) : false; });
}
void TweenManager::resume_id(const std::string& id) {
  each_live([&](TweenRecord& r) {
    if (r.id == id) r.paused = false;
    return true;
  });
}

int TweenManager::count() const {
  int n = 0;
  for (auto* list : {&records_, &incoming_})
    for (auto& r : *list)
      if (!r->dead && !target_gone(*r)) ++n;
  return n;
}

int TweenManager::count_target(const Trackable* t) const {
  Object* o = owner_of(t);
  if (!o) return 0;
  int n = 0;
  for (auto* list : {&records_, &incoming_})
    for (auto& r : *list)
      if (!r->dead && r->has_owner && r->owner.get() == o) ++n;
  return n;
}

// ---- kinds ----

namespace {
// A transform property driven from its value at the start to `to` (plus the start when relative).
template <Vec3 (Transform::*Get)() const, void (Transform::*Set)(Vec3)>
TweenDriver vec3_driver(Transform& t) {
  Transform* tr = &t;
  TweenDriver d;
  d.start = [tr](TweenRecord& r) {
    r.from = (tr->*Get)();
    if (r.relative) r.to = r.from + r.to;
  };
  d.apply = [tr](TweenRecord& r, float, float e) { (tr->*Set)(lerp_unclamped(r.from, r.to, e)); };
  return d;
}
}  // namespace

Tween TweenManager::vec3_tween(Transform& t, Vec3 to, float duration, TweenDriver d) {
  Tween tw = add(&t, duration, std::move(d));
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

Tween TweenManager::move_body(Object& o, Vec3 to, float duration) {
  Object* obj = &o;
  TweenDriver d;
  d.start = [obj](TweenRecord& r) {
    r.from = obj->transform().position();
    if (r.relative) r.to = r.from + r.to;
  };
  d.apply = [this, obj](TweenRecord& r, float, float e) {
    const Vec3 p = lerp_unclamped(r.from, r.to, e);
    if (body_mover && body_mover(*obj, p)) return;
    log_warning_once("tween.nobody." + std::to_string(obj->slot_index()),
                     "Body tween on an object without a rigid body moves its transform", obj->path());
    obj->transform().set_position(p);
  };
  Tween tw = add(&o, duration, std::move(d));
  find(tw.serial())->to = to;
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
Tween TweenManager::rotate_to(Transform& t, Quat q, float duration, bool local) {
  return add(&t, duration, rotation_driver(&t, local, true, q.normalized()));
}

Tween TweenManager::value(const Trackable* target, std::function<float()> get, std::function<void(float)> set,
                          float to, float duration) {
  TweenDriver d;
  d.start = [get](TweenRecord& r) {
    r.from.x = get ? get() : 0.0f;
    if (r.relative) r.to.x = r.from.x + r.to.x;
  };
  d.apply = [set](TweenRecord& r, float, float e) {
    if (set) set(lerp_unclamped(r.from.x, r.to.x, e));
  };
  Tween tw = add(target, duration, std::move(d));
  find(tw.serial())->to = Vec3{to, 0, 0};
  return tw;
}

Tween TweenManager::color(const Trackable* target, std::function<Color()> get, std::function<void(Color)> set,
                          Color to, float duration) {
  TweenDriver d;
  d.start = [get](TweenRecord& r) {
    const Color c = get ? get() : Color::white();
    r.from4 = {c.r, c.g, c.b, c.a};
    if (r.relative) r.to4 = r.from4 + r.to4;
  };
  d.apply = [set](TweenRecord& r, float, float e) {
    const Vec4 v = r.from4 + (r.to4 - r.from4) * e;
    if (set) set(Color{v.x, v.y, v.z, v.w});
  };
  Tween tw = add(target, duration, std::move(d));
  find(tw.serial())->to4 = {to.r, to.g, to.b, to.a};
  return tw;
}

Tween TweenManager::fade(SpriteRenderer& s, float to, float duration) {
  SpriteRenderer* p = &s;
  return value(&s, [p] { return p->color.a; }, [p](float a) { p->color.a = a; }, to, duration);
}
Tween TweenManager::color(SpriteRenderer& s, Color to, float duration) {
  SpriteRenderer* p = &s;
  return color(&s, [p] { return p->color; }, [p](Color c) { p->color = c; }, to, duration);
}
Tween TweenManager::fade(Graphic& g, float to, float duration) {
  Graphic* p = &g;
  return value(&g, [p] { return p->alpha(); }, [p](float a) { p->set_alpha(a); }, to, duration);
}
Tween TweenManager::color(Graphic& g, Color to, float duration) {
  Graphic* p = &g;
  return color(&g, [p] { return p->color; }, [p](Color c) { p->color = c; }, to, duration);
}

Tween TweenManager::size(Object& o, Vec2 to, float duration) {
  if (!o.rect()) {
    log_warning("Size tween on an object without a rectangle", o.path());
    return Tween();
  }
  Object* obj = &o;
  TweenDriver d;
  d.start = [obj](TweenRecord& r) {
    r.from = obj->rect() ? Vec3(obj->rect()->size_delta) : Vec3{};
    if (r.relative) r.to = r.from + r.to;
  };
  d.apply = [obj](TweenRecord& r, float, float e) {
    if (obj->rect()) obj->rect()->size_delta = lerp_unclamped(r.from, r.to, e).xy();
  };
  Tween tw = add(&o, duration, std::move(d));
  find(tw.serial())->to = Vec3(to);
  return tw;
}

Tween TweenManager::ortho_size(Camera& c, float to, float duration) {
  Camera* cam = &c;
  return value(&c, [cam] { return cam->orthographic_size(); }, [cam](float v) { cam->set_orthographic_size(v); }, to,
               duration);
}

Tween TweenManager::volume(AudioSource& s, float to, float duration) {
  AudioSource* src = &s;
  return value(&s, [src] { return src->volume(); }, [src](float v) { src->set_volume(v); }, to, duration);
}

namespace {
enum class Prop { Position, Scale, Rotation };
TweenDriver offsets_driver(Transform* tr, Prop prop, std::function<std::vector<Vec3>()> make, bool snap) {
  TweenDriver d;
  d.start = [tr, prop, make](TweenRecord& r) {
    r.from = prop == Prop::Position ? tr->local_position()
                                    : (prop == Prop::Scale ? tr->local_scale() : tr->local_euler_angles());
    r.points = make();
  };
  d.apply = [tr, prop, snap](TweenRecord& r, float, float e) {
    Vec3 v = r.from + along_segments(r.points, e);
    switch (prop) {
      case Prop::Position:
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
  d.apply = [tr, height, count](TweenRecord& r, float t, float e) {
    Vec3 p = lerp_unclamped(r.from, r.to, e);
    if (t < 1.0f) {
      const float x = t * static_cast<float>(count);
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
      if (i == 0 && (waypoints[0] - r.from).sqr_magnitude() < 1e-10f) {
        r.axis = 0;
        continue;
      }
      if (i == 0) r.axis = 1;
      r.points.push_back(waypoints[i]);
    }
    r.last_waypoint = -1;
  };
  d.apply = [tr](TweenRecord& r, float, float e) {
    const auto& pts = r.points;
    float total = 0;
    std::vector<float> cum{0.0f};
    for (size_t i = 1; i < pts.size(); ++i) cum.push_back(total += distance(pts[i - 1], pts[i]));
    const float s = clamp01(e) * total;
    size_t seg = 1;
    while (seg + 1 < pts.size() && cum[seg] < s) ++seg;
    Vec3 p = pts[0];
    if (pts.size() > 1) {
      const float len = cum[seg] - cum[seg - 1];
      p = len > 0 ? lerp(pts[seg - 1], pts[seg], (s - cum[seg - 1]) / len) : pts[seg];
    }
    tr->set_position(p);
    // Waypoints reached so far, fired in order (0 at the start).
    int reached = 0;
    const float tol = 1e-5f * std::max(1.0f, total);
    for (size_t j = 1; j < pts.size(); ++j)
      if (cum[j] <= s + tol) reached = static_cast<int>(j) - r.axis;
    const uint64_t serial = r.serial;
    for (int i = r.last_waypoint + 1; i <= reached; ++i) {
      r.last_waypoint = i;
      if (r.on_waypoint) {
        auto fn = r.on_waypoint;
        fn(i);
        TweenRecord* again = tweens().find(serial);
        if (!again || again->dead) return;
      }
    }
  };
  return add(&t, duration, std::move(d));
}

// ---- path component and module ----

void TweenPath::describe(FieldBinder& b) {
  b.field("waypoints", waypoints);
  b.field("duration", duration);
}

void TweenModule::init(App&) {
  tweens().clear();
  tweens().body_mover = [](Object& o, Vec3 p) {
    RigidBody* rb = o.get_component<RigidBody>();
    if (!rb) return false;
    rb->move_position(p.xy());
    return true;
  };
}

void TweenModule::phase(Phase p) {
  if (p != Phase::Tweens) return;
  tweens().update(Time::dt());
  world().routines().run_module_waits(WaitPoint::Tweens);
}

}  // namespace eng
