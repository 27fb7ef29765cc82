#include "engine/physics/physics.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/data/project.h"
#include "engine/physics/b2_util.h"
#include "engine/physics/collider_pointer.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace eng {

static PhysicsWorld* g_physics = nullptr;

PhysicsWorld* PhysicsWorld::current() { return g_physics; }
PhysicsWorld* physics() { return g_physics; }

uint32_t layer_mask(std::initializer_list<std::string> names) {
  return project_settings().layer_mask(std::vector<std::string>(names));
}

std::optional<RaycastHit> raycast(Vec2 origin, Vec2 dir, float distance, uint32_t mask) {
  if (!g_physics) return std::nullopt;
  return g_physics->raycast(origin, dir, distance, mask);
}

std::vector<Collider*> overlap_point(Vec2 p, uint32_t mask) {
  if (!g_physics) return {};
  return g_physics->overlap_point(p, mask);
}

// ---- contact info ----

Object* ContactInfo::object() const { return collider ? collider->object() : nullptr; }
const std::string& ContactInfo::name() const {
  static const std::string none;
  Object* o = object();
  return o ? o->name() : none;
}
const std::string& ContactInfo::tag() const {
  static const std::string none;
  Object* o = object();
  return o ? o->tag() : none;
}
Object* RaycastHit::object() const { return collider ? collider->object() : nullptr; }
RigidBody* RaycastHit::body() const { return collider ? collider->attached_body() : nullptr; }

// ---- Box2D callbacks ----

// Records the relative velocity at first touch (before the solver acts), for enter events.
class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& w) : w_(w) {}
  void BeginContact(b2Contact* c) override {
    auto* a = fixture_collider(c->GetFixtureA());
    auto* b = fixture_collider(c->GetFixtureB());
    if (!a || !b || a == b) return;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    const b2Vec2 p = c->GetManifold()->pointCount > 0 ? wm.points[0] : c->GetFixtureA()->GetBody()->GetPosition();
    const b2Vec2 va = c->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(p);
    const b2Vec2 vb = c->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(p);
    // Velocity of hi relative to lo.
    const bool a_lo = a->slot_index() < b->slot_index();
    const b2Vec2 rel = a_lo ? vb - va : va - vb;
    w_.impacts_[pair_key(a, b)] = Vec2{rel.x, rel.y};
  }

 private:
  PhysicsWorld& w_;
};

class PhysicsWorld::Goodbye : public b2DestructionListener {
 public:
  void SayGoodbye(b2Joint* j) override {
    if (auto* h = reinterpret_cast<HingeJoint*>(j->GetUserData().pointer)) h->joint_lost();
  }
  void SayGoodbye(b2Fixture*) override {}
};

// ---- module ----

PhysicsWorld::PhysicsWorld() { g_physics = this; }

PhysicsWorld::~PhysicsWorld() {
  if (world_) {
    // Components still holding b2 objects drop them without touching the world.
    for (RigidBody* b : bodies_) b->destroy_body();
    for (Collider* c : colliders_) c->detach_from_body();
  }
  if (g_physics == this) g_physics = nullptr;
}

void PhysicsWorld::init(const ModuleContext&) {
  const Vec2 g = project_settings().gravity;
  world_ = std::make_unique<b2World>(b2Vec2(g.x, g.y));
  world_->SetAllowSleeping(false);
  listener_ = std::make_unique<Listener>(*this);
  goodbye_ = std::make_unique<Goodbye>();
  world_->SetDestructionListener(goodbye_.get());
  b2BodyDef gd;
  ground_ = world_->CreateBody(&gd);
  contacts_to_disabled_ = project_settings().contacts_to_disabled_components;
  pointer_ = std::make_unique<ColliderPointerRouter>(*this);
  pointer_->install();
}

void PhysicsWorld::before_shutdown() { shutting_down_ = true; }

void PhysicsWorld::shutdown() {
  shutting_down_ = true;
  for (RigidBody* b : std::vector<RigidBody*>(bodies_)) b->destroy_body();
  for (Collider* c : std::vector<Collider*>(colliders_)) c->detach_from_body();
  for (RigidBody* b : pre_queue_) b->pre_step_queued = false;
  pre_queue_.clear();
  bodies_.clear();
  colliders_.clear();
  joints_.clear();
  forces_.clear();
  pairs_.clear();
  tracking_ = false;
  ground_ = nullptr;
  world_.reset();
}

Vec2 PhysicsWorld::gravity() const {
  if (!world_) return project_settings().gravity;
  const b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::set_gravity(Vec2 g) {
  if (world_) world_->SetGravity(b2Vec2(g.x, g.y));
}

uint32_t PhysicsWorld::default_query_mask() {
  const int ir = project_settings().layer_index("Ignore Raycast");
  return ir < 0 ? 0xFFFFFFFFu : ~(1u << ir);
}

template <class T>
static void add_to(std::vector<T*>& v, T* x) {
  if (x->registry_index >= 0) return;
  x->registry_index = static_cast<int>(v.size());
  v.push_back(x);
}
template <class T>
static void remove_from(std::vector<T*>& v, T* x) {
  const int i = x->registry_index;
  if (i < 0 || i >= static_cast<int>(v.size()) || v[static_cast<size_t>(i)] != x) return;
  v[static_cast<size_t>(i)] = v.back();
  v[static_cast<size_t>(i)]->registry_index = i;
  v.pop_back();
  x->registry_index = -1;
}

void PhysicsWorld::add_body(RigidBody* b) {
  add_to(bodies_, b);
  topology_dirty_ = true;
  if (b->pre_step_due()) queue_pre_step(b);
}
void PhysicsWorld::remove_body(RigidBody* b) {
  remove_from(bodies_, b);
  topology_dirty_ = true;
  if (b->pre_step_queued) {
    std::erase(pre_queue_, b);
    b->pre_step_queued = false;
  }
}
void PhysicsWorld::queue_pre_step(RigidBody* b) {
  if (b->pre_step_queued) return;
  b->pre_step_queued = true;
  pre_queue_.push_back(b);
}
void PhysicsWorld::add_collider(Collider* c) { add_to(colliders_, c); }
void PhysicsWorld::remove_collider(Collider* c) { remove_from(colliders_, c); }
void PhysicsWorld::add_joint(HingeJoint* j) { add_to(joints_, j); }
void PhysicsWorld::remove_joint(HingeJoint* j) { remove_from(joints_, j); }
void PhysicsWorld::add_constant_force(ConstantForce* f) { add_to(forces_, f); }
void PhysicsWorld::remove_constant_force(ConstantForce* f) { remove_from(forces_, f); }

uint64_t PhysicsWorld::pair_key(const Collider* a, const Collider* b) {
  uint64_t x = a->slot_index(), y = b->slot_index();
  if (x > y) std::swap(x, y);
  return (x << 32) | y;
}

void PhysicsWorld::phase(Phase p) {
  if (!world_) return;
  switch (p) {
    case Phase::PhysicsStep:
      run_step();
      break;
    case Phase::PhysicsIdleSync:
      sync_transforms();
      break;
    case Phase::Pointer:
      pointer_->run();
      break;
    default:
      break;
  }
}

void PhysicsWorld::sync_transforms() {
  if (!world_) return;
  const uint64_t edits = pose_edit_version();
  if (scan_due_ || topology_dirty_ || edits != scanned_edits_) {
    for (size_t i = 0; i < bodies_.size(); ++i)
      if (bodies_[i]->sync_due()) bodies_[i]->sync_from_transform();
    const bool force = topology_dirty_;
    topology_dirty_ = false;
    for (size_t i = 0; i < colliders_.size(); ++i)
      if (colliders_[i]->sync_due(force)) colliders_[i]->sync(force);
    scan_due_ = false;
    scanned_edits_ = edits;
  }
  for (size_t i = 0; i < joints_.size(); ++i) joints_[i]->sync();
}

void PhysicsWorld::step_now() {
  if (!world_) return;
  run_step();
}

void PhysicsWorld::pre_step() {
  for (size_t i = 0; i < forces_.size(); ++i) forces_[i]->apply();
  // In the order of the body list, as Box2D hears of them (a static body's move shifts its proxy).
  pre_running_.swap(pre_queue_);
  std::sort(pre_running_.begin(), pre_running_.end(),
            [](const RigidBody* a, const RigidBody* b) { return a->registry_index < b->registry_index; });
  for (RigidBody* b : pre_running_) {
    b->pre_step_queued = false;
    b->pre_step();
    if (b->pre_step_due()) queue_pre_step(b);
  }
  pre_running_.clear();
}

void PhysicsWorld::post_step() {
  // Only the step ran since the sync: when the write-back moved no object with children (whose
  // chains it would move too), every body and collider it touched is up to date with it.
  const bool clean = pose_edit_version() == scanned_edits_ && !scan_due_ && !topology_dirty_;
  wrote_parents_ = false;
  for (RigidBody* b : bodies_)  // no game code runs here: the list stays as it is
    if (b->b2body()) wrote_parents_ |= b->post_step();
  if (clean && !wrote_parents_) scanned_edits_ = pose_edit_version();
}

void PhysicsWorld::run_step() {
  if (dispatching_) {
    log().write_once("physics-reentrant", LogLevel::error, "Physics step requested inside a contact handler, skipped");
    return;
  }
  // Without a component that takes a contact hook nobody hears of contacts: no bookkeeping. When
  // the first such component appears, the pairs touching since the last step are taken in
  // silently, so they go on with stays and exits as if they had been kept all along.
  const bool listeners = components_with_contact_hooks() > 0;
  if (listeners && !tracking_) track_current_touches();
  tracking_ = listeners;
  sync_transforms();
  pre_step();
  // Impacts are read only by the dispatch, which runs only while tracking: without it Box2D is
  // spared the callbacks.
  if (!impacts_.empty()) impacts_.clear();
  world_->SetContactListener(tracking_ ? listener_.get() : nullptr);
  world_->Step(Time::kStep, 8, 3);
  ++step_count_;
  post_step();
#ifndef NDEBUG
  log_static_solid_overlaps();
#endif
  gather_and_dispatch();
}

// ---- contacts ----

// The collider behind a handle, even while destroy-pending (until the sweep frees it).
static Collider* live(const Handle<Collider>& h) {
  return static_cast<Collider*>(detail::slots().resolve_existing(h.raw_index(), h.raw_gen()));
}

static bool body_of_dynamic(const b2Fixture* f) { return f->GetBody()->GetType() == b2_dynamicBody; }

void PhysicsWorld::overlap_pass(std::vector<Touch>& out) {
  struct Query : b2QueryCallback {
    Collider* self;
    b2Fixture* fixture;
    std::vector<Touch>* out;
    bool self_has_body;
    bool ReportFixture(b2Fixture* f) override {
      Collider* o = fixture_collider(f);
      if (!o || o == self) return true;
      if (body_of_dynamic(f)) return true;  // Box2D reports this pair
      if (!self_has_body && !o->attached_body()) return true;
      const b2Filter& fa = fixture->GetFilterData();
      const b2Filter& fb = f->GetFilterData();
      if (!(fa.maskBits & fb.categoryBits) || !(fb.maskBits & fa.categoryBits)) return true;
      // Two sensors find each other twice; the pair table keeps one.
      for (int ca = 0; ca < fixture->GetShape()->GetChildCount(); ++ca)
        for (int cb = 0; cb < f->GetShape()->GetChildCount(); ++cb)
          if (b2TestOverlap(fixture->GetShape(), ca, f->GetShape(), cb, fixture->GetBody()->GetTransform(),
                            f->GetBody()->GetTransform())) {
            Collider* lo = self->slot_index() < o->slot_index() ? self : o;
            Collider* hi = lo == self ? o : self;
            out->push_back({lo, hi, true, nullptr});
            return true;
          }
      return true;
    }
  } q;
  q.out = &out;
  for (Collider* c : colliders_) {
    if (!c->is_trigger() || c->fixtures().empty()) continue;
    b2Body* b = c->b2body();
    if (!b || b->GetType() == b2_dynamicBody || !b->IsEnabled()) continue;
    q.self = c;
    q.self_has_body = c->attached_body() != nullptr;
    for (b2Fixture* f : c->fixtures()) {
      q.fixture = f;
      for (int ch = 0; ch < f->GetShape()->GetChildCount(); ++ch) world_->QueryAABB(&q, f->GetAABB(ch));
    }
  }
}

void PhysicsWorld::log_static_solid_overlaps() {
  // Solid pairs with no dynamic side are not reported; show them once so content errors surface.
  struct Query : b2QueryCallback {
    b2Fixture* fixture;
    Collider* self;
    bool ReportFixture(b2Fixture* f) override {
      Collider* o = fixture_collider(f);
      if (!o || o == self || f->IsSensor() || body_of_dynamic(f)) return true;
      if (!o->attached_body()) return true;
      if (b2TestOverlap(fixture->GetShape(), 0, f->GetShape(), 0, fixture->GetBody()->GetTransform(),
                        f->GetBody()->GetTransform()))
        log().write_once("physics-solid:" + self->path() + "|" + o->path(), LogLevel::debug,
                         "Solid colliders without a dynamic body overlap and are not reported: " + self->path() +
                             " and " + o->path());
      return true;
    }
  } q;
  for (RigidBody* b : bodies_) {
    // A body out of the simulation has no broad-phase proxies to query from.
    if (b->body_type() != BodyType::Kinematic || !b->b2body() || !b->b2body()->IsEnabled()) continue;
    for (b2Fixture* f = b->b2body()->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor() || f->GetShape()->GetChildCount() != 1) continue;
      q.fixture = f;
      q.self = fixture_collider(f);
      if (q.self) world_->QueryAABB(&q, f->GetAABB(0));
    }
  }
}

static Collision collision_from_contact(b2Contact* c, Collider* view) {
  Collision out;
  b2WorldManifold wm;
  c->GetWorldManifold(&wm);
  // Box2D's normal points from A to B; ours from the other collider towards the viewing one.
  const bool view_is_a = fixture_collider(c->GetFixtureA()) == view;
  const float s = view_is_a ? -1.0f : 1.0f;
  out.normal = Vec2{wm.normal.x * s, wm.normal.y * s};
  out.point_count = std::min(c->GetManifold()->pointCount, 2);
  for (int i = 0; i < out.point_count; ++i)
    out.points[static_cast<size_t>(i)] = {{wm.points[i].x, wm.points[i].y}, out.normal, wm.separations[i]};
  return out;
}

static Vec2 body_velocity(const Collider* c) {
  b2Body* b = c->b2body();
  if (!b) return {};
  const b2Vec2 v = b->GetLinearVelocity();
  return {v.x, v.y};
}

void PhysicsWorld::build_hierarchy_index() {
  std::fill(hier_index_.begin(), hier_index_.end(), -1);
  World* w = World::current();
  if (!w) return;
  int n = 0;
  w->visit_all(true, [&](const Object& o) {
    const uint32_t s = o.slot_index();
    if (s >= hier_index_.size()) hier_index_.resize(s + 1 + hier_index_.size() / 2, -1);
    hier_index_[s] = n++;
    return true;
  });
  hier_count_ = n;
}

int PhysicsWorld::hier_of(const Object* o) const {
  if (!o) return -1;
  const uint32_t s = o->slot_index();
  return s < hier_index_.size() ? hier_index_[s] : -1;
}

// Whether a component on the collider's object or its body's object handles the hook.
static uint8_t hook_bit(bool trigger, int kind) {
  static const uint8_t bits[2][3] = {{kHookCollisionExit, kHookCollisionEnter, kHookCollisionStay},
                                     {kHookTriggerExit, kHookTriggerEnter, kHookTriggerStay}};
  return bits[trigger ? 1 : 0][kind];
}

// Each object keeps the union of its components' hooks until its component list changes.
static bool wants_hook(Collider* c, uint8_t bit) {
  if (c->object()->contact_hooks() & bit) return true;
  RigidBody* rb = c->attached_body();
  return rb && rb->object() != c->object() && (rb->object()->contact_hooks() & bit);
}

void PhysicsWorld::collect_touches(bool with_overlaps) {
  touches_.clear();
  for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    Collider* a = fixture_collider(c->GetFixtureA());
    Collider* b = fixture_collider(c->GetFixtureB());
    if (!a || !b || a == b) continue;
    if (!a->attached_body() && !b->attached_body()) continue;
    const bool trig = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    if (a->slot_index() > b->slot_index()) std::swap(a, b);
    touches_.push_back({a, b, trig, c});
  }
  if (with_overlaps) overlap_pass(touches_);
}

uint32_t PhysicsWorld::next_mark() {
  ++step_mark_;
  if (step_mark_ == 0) step_mark_ = 1;  // 0 is the mark of no step
  return step_mark_;
}

// Box2D's contacts are still those of the last step; the overlap pass would see the present, so
// overlaps without a dynamic side are left to the next gather (they begin with an enter).
void PhysicsWorld::track_current_touches() {
  collect_touches(false);
  const uint32_t mark = next_mark();
  for (const Touch& t : touches_) {
    if (t.lo->destroy_pending() || t.hi->destroy_pending()) continue;
    bool inserted = false;
    PairState& ps = pairs_.value(pairs_.find_or_insert(pair_key(t.lo, t.hi), inserted));
    if (!inserted) continue;
    ps.lo = handle_of(t.lo);
    ps.hi = handle_of(t.hi);
    ps.trigger = t.trigger;
    ps.mark = mark;
    ++t.lo->pair_count;
    ++t.hi->pair_count;
  }
}

void PhysicsWorld::drop_pairs() {
  for (size_t i = 0; i < pairs_.size(); ++i) {
    PairState& ps = pairs_.value(i);
    if (Collider* lo = live(ps.lo)) --lo->pair_count;
    if (Collider* hi = live(ps.hi)) --hi->pair_count;
  }
  pairs_.clear();
}

void PhysicsWorld::gather_and_dispatch() {
  if (!tracking_) {
    if (pairs_.size() > 0) drop_pairs();
    return;
  }
  collect_touches(true);
  const uint32_t mark = next_mark();
  events_.clear();
  event_data_.clear();
  update_touching_pairs(mark);
  end_untouched_pairs(mark);
  if (events_.empty()) return;
  order_sides();
  sort_events();
  // Handlers may destroy, disable and add, but never run a step: the lists stay as they are.
  dispatching_ = true;
  for (uint32_t i : order_a_) deliver(events_[i]);
  dispatching_ = false;
}

void PhysicsWorld::make_event(EvKind k, bool trig, Collider* lo, Collider* hi, b2Contact* contact,
                              const PairState* ps) {
  // Nobody on either side takes this hook: no event (the pair's bookkeeping goes on).
  const uint8_t bit = hook_bit(trig, static_cast<int>(k));
  if (!wants_hook(lo, bit) && !wants_hook(hi, bit)) return;
  Event e;
  e.kind = k;
  e.trigger = trig;
  // The more mobile side first; ties are settled by hierarchy order when sorting.
  Collider* first = lo;
  Collider* second = hi;
  if (hi->mobility() > lo->mobility()) std::swap(first, second);
  e.first = handle_of(first);
  e.second = handle_of(second);
  e.order = e.order2 = 0;
  e.data = static_cast<int>(event_data_.size());
  Collision& d = event_data_.emplace_back();
  if (!trig && k != EvKind::Exit) {
    if (contact) d = collision_from_contact(contact, first);
    d.relative_velocity = body_velocity(second) - body_velocity(first);
    if (k == EvKind::Enter && ps && ps->have_impact) d.relative_velocity = first == lo ? ps->impact : ps->impact * -1.0f;
  }
  d.time = Time::now();
  events_.push_back(e);
}

// The pair begins (again) as the touch's kind, with the impact Box2D saw at first touch if any.
void PhysicsWorld::begin_pair(PairState& ps, uint64_t key, const Touch& t) {
  ps.trigger = t.trigger;
  ps.have_impact = false;
  if (auto im = impacts_.find(key); im != impacts_.end()) {
    ps.impact = im->second;
    ps.have_impact = true;
  }
  make_event(EvKind::Enter, t.trigger, t.lo, t.hi, t.contact, &ps);
}

// Enters for new pairs, an exit and an enter for a pair whose kind changed, stays for the rest.
void PhysicsWorld::update_touching_pairs(uint32_t mark) {
  for (const Touch& t : touches_) {
    const uint64_t key = pair_key(t.lo, t.hi);
    bool inserted = false;
    const size_t at = pairs_.find_or_insert(key, inserted);
    PairState& ps = pairs_.value(at);
    if (ps.mark == mark) continue;  // several fixtures of one pair
    const bool pending = t.lo->destroy_pending() || t.hi->destroy_pending();
    if (inserted) {
      if (pending) {  // nothing starts with a dying side
        pairs_.erase_at(at);
        continue;
      }
      ps.lo = handle_of(t.lo);
      ps.hi = handle_of(t.hi);
      ++t.lo->pair_count;
      ++t.hi->pair_count;
      ps.mark = mark;
      begin_pair(ps, key, t);
      continue;
    }
    ps.mark = mark;
    if (pending) continue;  // its exit comes with the sweep
    if (ps.trigger != t.trigger) {
      // The kind changed: the old kind ends, the new one begins.
      make_event(EvKind::Exit, ps.trigger, t.lo, t.hi, nullptr, nullptr);
      begin_pair(ps, key, t);
      continue;
    }
    // Most pairs touch for many steps and nobody listens to their stays: make_event builds nothing.
    make_event(EvKind::Stay, t.trigger, t.lo, t.hi, t.contact, &ps);
  }
}

// Pairs this step did not touch end with an exit (none when a side is dying: the sweep raises it).
void PhysicsWorld::end_untouched_pairs(uint32_t mark) {
  for (size_t i = 0; i < pairs_.size();) {
    PairState& ps = pairs_.value(i);
    if (ps.mark == mark) {
      ++i;
      continue;
    }
    Collider* lo = live(ps.lo);
    Collider* hi = live(ps.hi);
    if (lo) --lo->pair_count;
    if (hi) --hi->pair_count;
    if (lo && hi && !lo->destroy_pending() && !hi->destroy_pending())
      make_event(EvKind::Exit, ps.trigger, lo, hi, nullptr, nullptr);
    pairs_.erase_at(i);  // the last entry moves here
  }
}

// Sides of equal mobility go in hierarchy order; each event learns both sides' hierarchy indices.
void PhysicsWorld::order_sides() {
  build_hierarchy_index();
  for (Event& e : events_) {
    Collider* f = live(e.first);
    Collider* s = live(e.second);
    int hf = hier_of(f->object()), hs = hier_of(s->object());
    if (f->mobility() == s->mobility() && hs < hf) {
      std::swap(e.first, e.second);
      std::swap(hf, hs);
      Collision& d = event_data_[static_cast<size_t>(e.data)];
      d.normal = d.normal * -1.0f;
      for (auto& p : d.points) p.normal = p.normal * -1.0f;
      d.relative_velocity = d.relative_velocity * -1.0f;
    }
    e.order = hf;
    e.order2 = hs;
  }
}

// Into order_a_, by (kind, first, second) with stable counting passes over the hierarchy indices:
// least significant key first. Indices are below the object count, so each pass is linear.
void PhysicsWorld::sort_events() {
  const size_t n = events_.size();
  const int buckets = hier_count_ + 2;
  order_a_.resize(n);
  order_b_.resize(n);
  for (size_t i = 0; i < n; ++i) order_a_[i] = static_cast<uint32_t>(i);
  auto pass = [&](auto key_of, int nb) {
    counts_.assign(static_cast<size_t>(nb) + 1, 0);
    for (uint32_t i : order_a_) ++counts_[static_cast<size_t>(key_of(events_[i])) + 1];
    for (size_t b = 1; b < counts_.size(); ++b) counts_[b] += counts_[b - 1];
    for (uint32_t i : order_a_) order_b_[static_cast<size_t>(counts_[static_cast<size_t>(key_of(events_[i]))]++)] = i;
    order_a_.swap(order_b_);
  };
  pass([](const Event& e) { return e.order2 + 1; }, buckets);
  pass([](const Event& e) { return e.order + 1; }, buckets);
  pass([](const Event& e) { return static_cast<int>(e.kind); }, 3);
}

void PhysicsWorld::deliver(const Event& e) {
  Collider* f = live(e.first);
  Collider* s = live(e.second);
  if (!f || !s || f->destroy_pending() || s->destroy_pending()) return;
  const Collision& data = event_data_[static_cast<size_t>(e.data)];
  deliver_side(f, s, e, data);
  // The first side's handlers may have destroyed or deactivated the second.
  if (s->destroy_pending() || f->destroy_pending()) return;
  Collision other = data;
  other.normal = data.normal * -1.0f;
  for (auto& p : other.points) p.normal = p.normal * -1.0f;
  other.relative_velocity = data.relative_velocity * -1.0f;
  deliver_side(s, f, e, other);
}

// kind: 0 exit, 1 enter, 2 stay.

static void call_hook(Component* c, bool trigger, int kind, const Collision& info) {
  if (trigger) {
    const ContactInfo& ci = info;
    if (kind == 0) c->on_trigger_exit(ci);
    else if (kind == 1) c->on_trigger_enter(ci);
    else c->on_trigger_stay(ci);
  } else {
    if (kind == 0) c->on_collision_exit(info);
    else if (kind == 1) c->on_collision_enter(info);
    else c->on_collision_stay(info);
  }
}

void PhysicsWorld::deliver_side(Collider* self, Collider* other, const Event& e, const Collision& view, bool sweep) {
  Collision info = view;
  info.collider = other;
  info.own_collider = self;
  info.body = other->attached_body();
  const int kind = static_cast<int>(e.kind);
  Object* objs[2] = {self->object(), nullptr};
  if (RigidBody* rb = self->attached_body(); rb && rb->object() != self->object()) objs[1] = rb->object();
  for (Object* o : objs) {
    if (!o || !(o->contact_hooks() & hook_bit(e.trigger, kind))) continue;
    // Memory is only freed in the sweep, so o stays valid; its state may change under the handlers.
    for (size_t i = 0; i < o->components().size(); ++i) {
      if (o->destroy_pending() || !o->active_in_hierarchy()) break;
      Component* c = o->components()[i].get();
      if (c->destroy_pending()) continue;
      if (!contacts_to_disabled_ && !c->enabled()) continue;
      if (!(c->class_info().contact_hooks & hook_bit(e.trigger, kind))) continue;
      call_hook(c, e.trigger, kind, info);
      // A handler destroyed a side: the rest of this event is skipped (in the sweep the other side
      // is the dying collider itself).
      if (self->destroy_pending() || (!sweep && other->destroy_pending())) return;
    }
  }
}

void PhysicsWorld::raise_exits_now(Collider* c) {
  if (c->pair_count <= 0 || shutting_down_) return;
  World* w = World::current();
  if (!w || w->in_teardown()) return;
  std::vector<Event> exits;
  for (size_t i = 0; i < pairs_.size();) {
    PairState& ps = pairs_.value(i);
    Collider* lo = live(ps.lo);
    Collider* hi = live(ps.hi);
    if (lo != c && hi != c) {
      ++i;
      continue;
    }
    if (lo) --lo->pair_count;
    if (hi) --hi->pair_count;
    Collider* partner = lo == c ? hi : lo;
    if (partner) {
      Event e;
      e.kind = EvKind::Exit;
      e.trigger = ps.trigger;
      e.first = handle_of(c);
      e.second = handle_of(partner);
      e.order = e.order2 = 0;
      e.data = -1;
      exits.push_back(e);
    }
    pairs_.erase_at(i);
  }
  for (const Event& e : exits) {
    Collider* partner = live(e.second);
    if (!partner || partner->destroy_pending()) continue;
    Object* po = partner->object();
    if (!po || po->destroy_pending()) continue;
    Collision info;
    info.time = Time::now();
    deliver_side(partner, c, e, info, true);
  }
}

// ---- queries ----

namespace {
struct PointQuery : b2QueryCallback {
  b2Vec2 p;
  uint32_t mask;
  std::vector<Collider*>* out;
  bool ReportFixture(b2Fixture* f) override {
    Collider* c = fixture_collider(f);
    if (!c || !(f->GetFilterData().categoryBits & mask)) return true;
    if (!f->TestPoint(p)) return true;
    if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
    return true;
  }
};
}  // namespace

static bool query_visible(const Collider* c) {
  return c->running() && !c->destroy_pending() && c->object() && c->object()->active_in_hierarchy();
}

std::vector<Collider*> PhysicsWorld::overlap_point(Vec2 p, uint32_t mask) {
  std::vector<Collider*> out;
  if (!world_) return out;
  sync_transforms();
  PointQuery q;
  q.p = b2Vec2(p.x, p.y);
  q.mask = mask;
  q.out = &out;
  b2AABB box;
  box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
  world_->QueryAABB(&q, box);
  std::erase_if(out, [](Collider* c) { return !query_visible(c); });
  sort_by_tap_rule(out);
  return out;
}

Collider* PhysicsWorld::overlap_point_first(Vec2 p, uint32_t mask) {
  auto v = overlap_point(p, mask);
  return v.empty() ? nullptr : v.front();
}

std::vector<Collider*> PhysicsWorld::overlap_circle(Vec2 centre, float radius, uint32_t mask) {
  std::vector<Collider*> out;
  if (!world_) return out;
  sync_transforms();
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform xf;
  xf.Set(b2Vec2(centre.x, centre.y), 0);
  struct Q : b2QueryCallback {
    b2CircleShape* shape;
    b2Transform xf;
    uint32_t mask;
    std::vector<Collider*>* out;
    bool ReportFixture(b2Fixture* f) override {
      Collider* c = fixture_collider(f);
      if (!c || !(f->GetFilterData().categoryBits & mask)) return true;
      for (int ch = 0; ch < f->GetShape()->GetChildCount(); ++ch)
        if (b2TestOverlap(shape, 0, f->GetShape(), ch, xf, f->GetBody()->GetTransform())) {
          if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
          break;
        }
      return true;
    }
  } q;
  q.shape = &circle;
  q.xf = xf;
  q.mask = mask;
  q.out = &out;
  b2AABB box;
  box.lowerBound = b2Vec2(centre.x - radius, centre.y - radius);
  box.upperBound = b2Vec2(centre.x + radius, centre.y + radius);
  world_->QueryAABB(&q, box);
  std::erase_if(out, [](Collider* c) { return !query_visible(c); });
  sort_by_tap_rule(out);
  return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 dir, float distance, uint32_t mask) {
  if (!world_) return std::nullopt;
  const float len = dir.magnitude();
  // A ray that starts inside a collider hits it at once.
  {
    auto inside = overlap_point(origin, mask);
    if (!inside.empty()) {
      RaycastHit h;
      h.collider = inside.front();
      h.point = origin;
      h.normal = len > 0 ? dir * (-1.0f / len) : Vec2{};
      h.distance = 0;
      return h;
    }
  }
  if (len <= 0 || !(distance > 0)) return std::nullopt;
  const Vec2 d = dir * (1.0f / len);
  const float dist = std::isfinite(distance) ? distance : 1e6f;
  struct Ray : b2RayCastCallback {
    uint32_t mask;
    Collider* best = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
      Collider* c = fixture_collider(f);
      if (!c || !(f->GetFilterData().categoryBits & mask) || !query_visible(c)) return -1;
      best = c;
      point = p;
      normal = n;
      fraction = fr;
      return fr;
    }
  } r;
  r.mask = mask;
  const b2Vec2 p1(origin.x, origin.y);
  const b2Vec2 p2(origin.x + d.x * dist, origin.y + d.y * dist);
  world_->RayCast(&r, p1, p2);
  if (!r.best) return std::nullopt;
  RaycastHit h;
  h.collider = r.best;
  h.point = {r.point.x, r.point.y};
  h.normal = {r.normal.x, r.normal.y};
  h.distance = r.fraction * dist;
  return h;
}


std::vector<RaycastHit> PhysicsWorld::raycast_all(Vec2 origin, Vec2 dir, float distance, uint32_t mask) {
  std::vector<RaycastHit> out;
  if (!world_) return out;
  const float len = dir.magnitude();
  for (Collider* c : overlap_point(origin, mask)) {
    RaycastHit h;
    h.collider = c;
    h.point = origin;
    h.normal = len > 0 ? dir * (-1.0f / len) : Vec2{};
    out.push_back(h);
  }
  const size_t inside = out.size();
  if (len <= 0 || !(distance > 0)) return out;
  const Vec2 d = dir * (1.0f / len);
  const float dist = std::isfinite(distance) ? distance : 1e6f;
  struct Ray : b2RayCastCallback {
    uint32_t mask;
    float dist;
    std::vector<RaycastHit>* out;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
      Collider* c = fixture_collider(f);
      if (!c || !(f->GetFilterData().categoryBits & mask) || !query_visible(c)) return -1;
      // A collider met twice (several children, or once from inside) keeps its nearest point.
      auto same = std::find_if(out->begin(), out->end(), [c](const RaycastHit& h) { return h.collider == c; });
      if (same == out->end()) same = out->insert(out->end(), RaycastHit{.collider = c, .distance = INFINITY});
      if (fr * dist < same->distance) {
        same->point = {p.x, p.y};
        same->normal = {n.x, n.y};
        same->distance = fr * dist;
      }
      return 1;  // go on to the end of the ray
    }
  } r;
  r.mask = mask;
  r.dist = dist;
  r.out = &out;
  world_->RayCast(&r, b2Vec2(origin.x, origin.y), b2Vec2(origin.x + d.x * dist, origin.y + d.y * dist));
  std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(inside), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

}  // namespace eng
