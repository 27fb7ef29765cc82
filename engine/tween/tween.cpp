/*
 * Tweens live as records in one manager, while a Tween handle holds just a serial that is looked
 * up again on each call. Creation stores a record that the builder calls then edit, and each tween
 * phase steps the records in creation order through start, apply and finish. Death is first a
 * mark: update sweeps marked records after its walk, so a record being stepped stays in memory
 * even when its own callback kills it.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace eng {

namespace {
// Slack for the elapsed comparisons: summed float dt that lands just short of a delay or an end
// still counts as having reached it.
constexpr double kTol = Time::kWaitTolerance;
}  // namespace

TweenManager& tweens() {
  static TweenManager m;
  return m;
}

// ---- Tween handle ----

TweenRecord* Tween::rec() const {
  // Dead records stay in the map until the sweep. Hiding them here makes handle calls do nothing
  // from the moment the tween dies.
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
    // Zero means one pass and -5 becomes -1, so later code can test loops > 0 for a finite tween.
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
    // Without an object the tween becomes ownerless. The driven handle is untouched, so the tween
    // still ends when what it writes is destroyed.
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
  // Serials are not reused, even after clear(), so an old handle cannot reach a newer tween. They
  // start at 1, so a default handle's 0 matches nothing.
  r->serial = next_serial_++;
  r->driven = Handle<Trackable>(driven);
  // The flag separates "never had a target" from "target destroyed"; the handle reads null in both
  // cases.
  r->has_driven = driven != nullptr;
  Object* o = owner_of(driven);
  r->owner = Handle<Object>(o);
  r->has_owner = o != nullptr;
  r->duration = duration;
  r->driver = std::move(d);
  // Created before this frame's tween phase: first visited in it with elapsed 0. Created in or after
  // the phase, or between frames: its first visit is next frame's and already counts that frame's dt.
  const bool in_frame = Time::wait_frame() == Time::frame();
  // An unvisited record skips one dt in step. Before the phase of frame 7 the last update was 6,
  // giving false; inside that phase it is already 7, giving true.
  r->visited = !(in_frame && last_update_frame_ != Time::frame());
  by_serial_[r->serial] = r.get();
  // Copied first because the move below empties r. During update the record waits in incoming_,
  // leaving records_ unchanged while it is walked.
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
  // The driver reads its start value before on_start runs, so changes made by that callback do not
  // alter it.
  if (r.driver.start) r.driver.start(r);
  if (r.on_start) {
    auto fn = r.on_start;  // the callback may replace or kill this tween
    fn();
  }
}

void TweenManager::write_at(TweenRecord& r, double local) {
  const double d = r.duration;
  // step sends durations <= 0 to finish, so d is positive here. With d = 2 and local = 2.5, k is 1
  // and frac 0.25; a yoyo turns that into t = 0.75.
  double k = std::floor(local / d);
  double frac = local / d - k;
  if (r.loops > 0 && k > r.loops - 1) {
    k = r.loops - 1;
    frac = 1.0;
  }
  float t = static_cast<float>(frac);
  // Mirroring before easing makes the way back retrace the same curve in reverse.
  if (r.loop_type == LoopType::Yoyo && static_cast<int64_t>(k) % 2 == 1) t = 1.0f - t;
  if (r.driver.apply) r.driver.apply(r, t, ease_value(r.ease, t));
}

void TweenManager::finish(TweenRecord& r) {
  // Two yoyo loops end at the start value, three at the end value. An endless yoyo completed by a
  // kill goes to the end value.
  const bool backwards = r.loop_type == LoopType::Yoyo && r.loops > 0 && (r.loops - 1) % 2 == 1;
  const float t = backwards ? 0.0f : 1.0f;
  if (r.driver.apply) r.driver.apply(r, t, t);
  // Marked before the callback, so a kill of this tween from inside it returns at once.
  r.dead = true;
  if (r.on_complete) {
    auto fn = r.on_complete;
    fn();
  }
}

void TweenManager::step(TweenRecord& r, float dt) {
  // Checked before the pause, so a paused tween also ends with its target.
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
    // on_start may have killed this tween or destroyed its target; nothing may be written after
    // that.
    if (r.dead || target_gone(r)) {
      r.dead = true;
      return;
    }
  }
  const double local = r.elapsed - r.delay;
  // Three loops of 0.5 finish at local 1.5. Endless tweens skip that test, but a zero duration
  // still finishes them.
  if (r.duration <= 0 || (r.loops > 0 && local + kTol >= static_cast<double>(r.duration) * r.loops)) {
    finish(r);
    return;
  }
  // The tolerance can start a tween slightly before its delay. A tiny negative local would floor
  // to loop -1 with frac near 1, flashing the end value.
  write_at(r, std::max(0.0, local));
}

void TweenManager::update(float dt) {
  updating_ = true;
  // Set before the walk, so tweens added by callbacks count as created during this phase.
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
      // Survivors come before incoming ones, which keeps creation order. Moving a unique_ptr
      // leaves the record in place, so the map's pointers stay valid.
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
    // Looked up afresh: an earlier callback may have killed this tween or cleared the manager.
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
      // Needed even when jumping to the end, because a relative end is computed here: start 3 with
      // offset 5 must finish at 8.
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
  // A component resolves to its object, so tweens on sibling components match too.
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
  // Pauses do not nest: this also resumes tweens paused singly or by id.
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

// ---- generic values ----

Tween TweenManager::add_vec4(const Trackable* driven, std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to,
                             float duration) {
  TweenDriver d;
  d.start = [get](TweenRecord& r) {
    // Runs once per tween, not per loop. Until now a relative to4 holds the offset, so later loops
    // do not add it again.
    r.from4 = get();
    if (r.relative) r.to4 = r.from4 + r.to4;
  };
  d.apply = [set](TweenRecord& r, float, float e) { set(r.from4 + (r.to4 - r.from4) * e); };
  Tween tw = add(driven, duration, std::move(d));
  // The record exists only after add, which never steps it, so the end is in place before the
  // driver starts.
  find(tw.serial())->to4 = to;
  return tw;
}

Tween TweenManager::value(const Trackable* target, std::function<float()> get, std::function<void(float)> set,
                          float to, float duration) {
  return add_vec4(
      target, [get] { return Vec4{get ? get() : 0.0f, 0, 0, 0}; },
      [set](Vec4 v) {
        if (set) set(v.x);
      },
      Vec4{to, 0, 0, 0}, duration);
}

Tween TweenManager::color(const Trackable* target, std::function<Color()> get, std::function<void(Color)> set,
                          Color to, float duration) {
  return add_vec4(
      target, [get] { return tween_detail::pack(get ? get() : Color::white()); },
      [set](Vec4 v) {
        if (set) set(tween_detail::unpack<Color>(v));
      },
      tween_detail::pack(to), duration);
}

// ---- path component and module ----

void TweenPath::describe(FieldBinder& b) {
  b.field("waypoints", waypoints);
  b.field("duration", duration);
}

// The manager is a static that outlives the module, so tweens left from an earlier run must be
// dropped.
void TweenModule::init(const ModuleContext&) { tweens().clear(); }

void TweenModule::phase(Phase p) {
  if (p != Phase::Tweens) return;
  tweens().update(Time::dt());
  // Must follow update: a routine awaiting a tween that ended in this phase then resumes in the
  // same frame.
  world().routines().run_module_waits(WaitPoint::Tweens);
}

}  // namespace eng
