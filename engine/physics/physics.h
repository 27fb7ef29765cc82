// 2D physics on one Box2D 2.4 world: bodies, colliders, joints, queries and contact events.
//
// Rules (our choice, unless a rule names its reason):
// - One b2World for the whole app, scene units are metres, gravity from the project settings,
//   steps of 0.02 s with 8 velocity and 3 position iterations. Sleeping is disabled: a sleeping body
//   would miss a static sensor moved onto it. No game code runs inside b2World::Step; every contact
//   is buffered and handed out after the step.
// - Each step (PhysicsStep phase): per-step callbacks, then transform sync (transforms written by code since the
//   last sync move their bodies; colliders rebuild after a scale or relative-pose change), queued
//   forces, move-positions and constant forces, the Box2D step, write-back of moving bodies' poses,
//   the overlap pass, and the dispatch of contact events. The transform sync also runs once in a
//   frame without a step and before every query.
// - The sync looks at the bodies and colliders only when a transform was written or a layer changed
//   since it last looked (the scene's pose edit version), a collider or body asked, or the topology
//   changed (our choice, for speed: a scene where only physics moves things costs nothing to sync).
//   The write-back after a step is not such a write unless it moved an object with children.
//   Bodies get a pre-step only while they have forces, a move or a frozen axis.
// - Reporting: a pair is reported when at least one side has a rigid body component (any type);
//   colliders without any body never report against each other. Box2D reports pairs with a dynamic
//   side; the overlap pass covers every pair with at least one sensor where neither side is dynamic.
//   Solid pairs with neither side dynamic are not reported (debug builds log once, at debug level,
//   when a kinematic body's solid collider overlaps another solid collider with a body component).
// - Dispatch after each step: exits, then enters, then stays; within one kind by the hierarchy order
//   of the pair's first side; the side with the more mobile body (dynamic > kinematic > static >
//   none) is called first, ties by hierarchy order. Events go to every component of the collider's
//   object and, when different, of its body's object, whatever the component's enabled flag (the
//   project flag "contacts_to_disabled_components": false turns that off), never to inactive or
//   destroy-pending objects; a pair with a destroy-pending side is skipped.
// - Contact bookkeeping runs only while some component takes a contact hook (our choice, for speed;
//   while none does, Box2D steps without a contact listener): when the first one appears, the pairs
//   touching in Box2D since the last step are taken in silently and go on with stays; overlaps
//   without a dynamic side (the overlap pass) begin with an enter. Events are built only for pairs
//   one of whose objects has a component taking that hook.
// - A collider disabled or deactivated while touching raises its exit at the next step's dispatch;
//   a destroyed collider raises it during the end-of-frame sweep, before its memory is freed.
// - A trigger flag toggled while touching ends the pair with the old kind's exit and begins one of
//   the new kind in the same dispatch (the fixture is recreated).
// - Queries: a ray that starts inside a collider hits it at distance 0; a zero direction is a point
//   test. raycast_all is the ray's every hit, so a segment (a ray of its length) finds every
//   collider it crosses. Triggers are included; disabled colliders, inactive objects and
//   non-simulated bodies are not. The default mask is every layer but "Ignore Raycast". overlap_point orders its results by
//   the tap rule (see collider_pointer.h): winner first.
// - Time scale changes the number of steps, never the step length.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/module.h"
#include "engine/core/enum.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/pair_table.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;

namespace eng {

class Object;
class Collider;
class RigidBody;
class HingeJoint;
class ConstantForce;
class ColliderPointerRouter;

// What a trigger event tells each side: the other collider, its object and its body.
struct ContactInfo {
  Collider* collider = nullptr;       // the other collider
  Collider* own_collider = nullptr;   // the collider of the side receiving the event
  RigidBody* body = nullptr;          // the other collider's body component (null when it has none)
  Object* object() const;             // the other collider's object
  const std::string& name() const;    // of the other object
  const std::string& tag() const;
  bool compare_tag(const std::string& t) const { return tag() == t; }
  template <class T>
  T* get_component() const;
};

struct ContactPoint {
  Vec2 point{};
  Vec2 normal{};        // from the other collider towards this one
  float separation = 0;  // negative when penetrating
};

// A solid contact: the points, the normal (from the other collider towards this one), the relative
// velocity of the other side with respect to this one (at first touch for an enter: the impact),
// and the step time.
struct Collision : ContactInfo {
  std::array<ContactPoint, 2> points{};
  int point_count = 0;
  Vec2 normal{};
  Vec2 relative_velocity{};
  float time = 0;
  ContactPoint contact(int i) const { return points[static_cast<size_t>(i)]; }
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec2 point{};
  Vec2 normal{};
  float distance = 0;
  Object* object() const;
  RigidBody* body() const;
};

// The module and the world wrapper. Created by the app; PhysicsWorld::current() is null without one.
// Contact handlers run after b2World::Step has returned: they may destroy, deactivate, disable, add
// components, change bodies and run queries; step_now() from a handler is refused (logged once).
// Objects destroyed by a handler stay readable until the end-of-frame sweep, as everywhere.
class PhysicsWorld : public EngineModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  static PhysicsWorld* current();

  const char* name() const override { return "physics"; }
  void init(const ModuleContext&) override;
  void phase(Phase p) override;
  void before_shutdown() override;
  void shutdown() override;

  // ---- settings ----
  Vec2 gravity() const;
  void set_gravity(Vec2 g);
  bool contacts_to_disabled_components() const { return contacts_to_disabled_; }
  void set_contacts_to_disabled_components(bool b) { contacts_to_disabled_ = b; }

  // ---- queries (each runs the transform sync first) ----
  // Closest hit along dir (normalised here) up to distance; a zero dir is a point test.
  std::optional<RaycastHit> raycast(Vec2 origin, Vec2 dir, float distance = INFINITY,
                                    uint32_t mask = default_query_mask());
  // Every collider the ray meets, each once at its nearest point, nearest first: those containing
  // origin at distance 0, in overlap_point's order; a zero dir is a point test.
  std::vector<RaycastHit> raycast_all(Vec2 origin, Vec2 dir, float distance = INFINITY,
                                      uint32_t mask = default_query_mask());
  // Colliders containing p, winner of the tap rule first.
  std::vector<Collider*> overlap_point(Vec2 p, uint32_t mask = default_query_mask());
  Collider* overlap_point_first(Vec2 p, uint32_t mask = default_query_mask());
  // Colliders whose shapes overlap the circle.
  std::vector<Collider*> overlap_circle(Vec2 centre, float radius, uint32_t mask = default_query_mask());
  static uint32_t default_query_mask();

  // Brings bodies and shapes up to date with the transforms (runs before every step and query).
  void sync_transforms();

  // Runs one fixed step outside the frame loop (tests and tools).
  void step_now();

  b2World* b2world() { return world_.get(); }
  b2Body* ground_body() { return ground_; }
  int64_t step_count() const { return step_count_; }

  // ---- internals used by the components ----
  void add_body(RigidBody* b);
  // The body has forces, moves or a frozen axis for the next step (while it is in the world).
  void queue_pre_step(RigidBody* b);
  void remove_body(RigidBody* b);
  void add_collider(Collider* c);
  void remove_collider(Collider* c);
  void add_joint(HingeJoint* j);
  void remove_joint(HingeJoint* j);
  void add_constant_force(ConstantForce* f);
  void remove_constant_force(ConstantForce* f);
  void topology_changed() { topology_dirty_ = true; }
  // Something the sync reads changed without a transform write (a collider's shape, a body's flags).
  void request_sync() { scan_due_ = true; }
  // Exits of a collider's current pairs, raised now (a destroyed collider in the sweep).
  void raise_exits_now(Collider* c);
  bool shutting_down() const { return shutting_down_; }

 private:
  // One touching pair of colliders this step (lo/hi by slot index).
  struct Touch {
    Collider* lo;
    Collider* hi;
    bool trigger;
    b2Contact* contact;  // null for pairs of the overlap pass
  };
  struct PairState {
    Handle<Collider> lo, hi;
    bool trigger = false;
    uint32_t mark = 0;
    Vec2 impact{};  // velocity of hi relative to lo at first touch
    bool have_impact = false;
  };
  enum class EvKind { Exit, Enter, Stay };
  struct Event {
    EvKind kind;
    bool trigger;
    Handle<Collider> first, second;
    int order;   // hierarchy index of the first side
    int order2;  // and of the second
    int data;  // index into event_data_: the first side's view
  };
  class Listener;
  class Goodbye;
  void run_step();
  void pre_step();
  void post_step();
  // The contact events of a step: touches gathered, pairs updated, events ordered and delivered.
  void gather_and_dispatch();
  void collect_touches(bool with_overlaps);
  void track_current_touches();
  void drop_pairs();
  uint32_t next_mark();
  void update_touching_pairs(uint32_t mark);
  void end_untouched_pairs(uint32_t mark);
  void begin_pair(PairState& ps, uint64_t key, const Touch& t);
  void make_event(EvKind k, bool trig, Collider* lo, Collider* hi, b2Contact* contact, const PairState* ps);
  void order_sides();
  void sort_events();
  void overlap_pass(std::vector<Touch>& out);
  void deliver(const Event& e);
  void deliver_side(Collider* self, Collider* other, const Event& e, const Collision& view, bool sweep = false);
  void build_hierarchy_index();
  int hier_of(const Object* o) const;
  void log_static_solid_overlaps();
  static uint64_t pair_key(const Collider* a, const Collider* b);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Goodbye> goodbye_;
  std::unique_ptr<ColliderPointerRouter> pointer_;
  b2Body* ground_ = nullptr;
  std::vector<RigidBody*> bodies_;
  std::vector<RigidBody*> pre_queue_, pre_running_;  // bodies due a pre-step: most bodies are not
  std::vector<Collider*> colliders_;
  std::vector<HingeJoint*> joints_;
  std::vector<ConstantForce*> forces_;
  PairTable<PairState> pairs_;
  std::vector<Touch> touches_;
  std::vector<Event> events_;
  std::vector<Collision> event_data_;
  std::vector<uint32_t> order_a_, order_b_;  // dispatch order
  std::vector<int> counts_;
  std::unordered_map<uint64_t, Vec2> impacts_;  // buffered at first touch during the step
  bool topology_dirty_ = true;
  // The sync looks at every body and collider only when something may have changed since its last
  // look: a transform write or a layer change (the scene's pose edit version moved), a request, a
  // topology change. The step's own write-back of poses does not count.
  bool scan_due_ = true;
  uint64_t scanned_edits_ = 0;
  bool wrote_parents_ = false;  // the write-back moved an object with children
  bool shutting_down_ = false;
  bool dispatching_ = false;
  bool tracking_ = false;  // contact pairs are kept (some component takes a contact hook)
  bool contacts_to_disabled_ = true;
  int64_t step_count_ = 0;
  uint32_t step_mark_ = 0;
  std::vector<int> hier_index_;  // by object slot index, rebuilt for each dispatch
  int hier_count_ = 0;
  friend class ColliderPointerRouter;
};

PhysicsWorld* physics();
// Bit mask of the named layers.
uint32_t layer_mask(std::initializer_list<std::string> names);
// Convenience forms of the queries on the current world (empty without one).
std::optional<RaycastHit> raycast(Vec2 origin, Vec2 dir, float distance = INFINITY,
                                  uint32_t mask = PhysicsWorld::default_query_mask());
std::vector<Collider*> overlap_point(Vec2 p, uint32_t mask = PhysicsWorld::default_query_mask());

}  // namespace eng

#include "engine/physics/collider.h"
#include "engine/scene/object.h"

namespace eng {
template <class T>
T* ContactInfo::get_component() const {
  Object* o = object();
  return o ? o->get_component<T>() : nullptr;
}
}  // namespace eng
