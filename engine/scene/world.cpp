/*
 * Owns the live object trees and drives their life: scene loads, creation, activation, per-frame
 * callbacks, deferred destruction, lookups and instantiation. Two root lists, scene and
 * persistent, hold the trees, and a structure version tells when the cached lists of running
 * components are stale. Destruction has two stages: a request marks a subtree and ends its
 * routines and delayed calls, then run_destroy_sweep runs the disable and destroy steps and frees
 * the memory. Callbacks can change the scene while it is being walked, so the walks work on copies
 * and check each component's state again before calling it.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/routine/scheduler.h"
#include "engine/time/time.h"

namespace eng {

static World* g_world = nullptr;

// The newest world becomes the current one, replacing an earlier one as the target of world().
World::World() : routines_(std::make_unique<RoutineScheduler>()), invokes_(std::make_unique<InvokeScheduler>()) {
  g_world = this;
}

// Frees the trees without calling on_disable or on_destroy itself; teardown_all() is what runs
// those steps, so it has to come first when they matter.
World::~World() {
  teardown_ = true;
  routines_->stop_all();
  for (Object* o : scene_roots_) free_object(o);
  for (Object* o : persistent_roots_) free_object(o);
  scene_roots_.clear();
  persistent_roots_.clear();
  // A newer world may have taken over as current, and must stay so when this one goes.
  if (g_world == this) g_world = nullptr;
}

World* World::current() { return g_world; }

// One counter serves every world, so two worlds never get the same number and a version remembered
// from one cannot match another.
uint64_t World::next_structure_version() {
  static uint64_t counter = 0;
  return ++counter;
}

// Needs a live world, as it dereferences the pointer unchecked; World::current() is the form that
// may return null.
World& world() { return *g_world; }

// ---- build list ----

int World::build_index_of(const std::string& name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) return static_cast<int>(i);
  return -1;
}

void World::add_scene_source(const std::string& name, std::string json_text) {
  scene_sources_[name] = std::move(json_text);
  // A name already in the build list keeps its index and only its text is replaced; a new name
  // goes to the end.
  if (build_index_of(name) < 0) build_.push_back(BuildEntry{name, "scenes/" + name + ".json"});
}

bool World::read_scene_text(const std::string& name, std::string& text, std::string& where) const {
  auto it = scene_sources_.find(name);
  // Text given to add_scene_source() wins over a file of the same scene.
  if (it != scene_sources_.end()) {
    text = it->second;
    where = "scene " + name;
    return true;
  }
  const int idx = build_index_of(name);
  if (idx < 0) return false;
  where = content_dir_ + "/" + build_[static_cast<size_t>(idx)].file;
  // where is set before the file is opened, so that a failed load can name the path it tried.
  std::ifstream f(where, std::ios::binary);
  if (!f) return false;
  std::stringstream ss;
  ss << f.rdbuf();
  text = ss.str();
  return true;
}

bool World::has_format(const std::string& what) const {
  // All three readers must be set, even though each caller uses just one of them.
  if (format_.from_text && format_.from_prefab && format_.copy) return true;
  log_error(what + " not built: the world has no scene format reader");
  return false;
}

// ---- scene loads ----

bool World::load_scene(const std::string& name, LoadMode mode) {
  const int idx = build_index_of(name);
  if (idx < 0) {
    log_error("Scene not found: " + name);
    return false;
  }
  return load_scene(idx, mode);
}

bool World::load_scene(int index, LoadMode mode) {
  if (index < 0 || index >= static_cast<int>(build_.size())) {
    log_error("Scene index out of range: " + std::to_string(index));
    return false;
  }
  const std::string& name = build_[static_cast<size_t>(index)].name;
  if (pending_load_) log_info("Scene load of " + pending_load_->name + " replaced by " + name);
  // For example, a background load requested in frame 100 with bg_load_frames_ at 3 is due in
  // frame 103. The other mode is due in the current frame, so the next run_scene_load() takes it.
  // There is one pending slot: a later request replaces an earlier one together with its due
  // frame.
  const int64_t due = Time::frame() + (mode == LoadMode::Background ? bg_load_frames_ : 0);
  pending_load_ = PendingLoad{name, index, due};
  trace().emit("scene", {{"op", "requested"}, {"name", name}, {"index", index},
                         {"mode", mode == LoadMode::Background ? "background" : "at_once"}});
  return true;
}

bool World::run_scene_load() {
  if (!pending_load_ || Time::frame() < pending_load_->due_frame) return false;
  // Copied and cleared before the load runs, because callbacks during the load may request another
  // one, which a later reset would erase.
  const PendingLoad p = *pending_load_;
  pending_load_.reset();
  return apply_load(p.name, p.index);
}

LoadReport World::load_scene_now(const std::string& name) {
  LoadReport rep;
  const int idx = build_index_of(name);
  if (idx < 0) {
    rep.ok = false;
    rep.error = "Scene not found: " + name;
    log_error(rep.error);
    return rep;
  }
  std::string text, where;
  if (!read_scene_text(name, text, where)) {
    rep.ok = false;
    rep.error = "Scene not found: " + name + " (no file " + where + ")";
    log_error(rep.error);
    return rep;
  }
  if (!has_format("Scene " + name)) {
    rep.ok = false;
    rep.error = "Scene " + name + " not loaded: the world has no scene format reader";
    return rep;
  }
  // The new scene is read and built completely before the old one is touched, so a missing file or
  // a bad format leaves the running scene as it was.
  BuiltObjects built = format_.from_text(text, where);
  if (!built.report.ok) {
    log_error(built.report.error);
    return built.report;
  }
  Time::set_time_scale(1.0f);
  // Only scene roots are destroyed, which is how persistent objects survive. The sweep runs at
  // once rather than at the end of the frame, so the old objects have had their destroy steps
  // before the new roots are attached.
  for (Object* r : std::vector<Object*>(scene_roots_)) request_destroy(r);
  run_destroy_sweep();
  scene_name_ = name;
  scene_index_ = idx;
  ++load_count_;
  // All roots are attached before any is activated, so an on_create in the first root can already
  // find objects under the last. Such a callback may also destroy a later root, hence the check in
  // the second loop.
  for (Object* r : built.roots) attach_root(r);
  for (Object* r : built.roots)
    if (!r->destroy_pending()) activate_subtree(r);
  trace().emit("scene", {{"op", "loaded"}, {"name", name}, {"index", idx}, {"mode", "at_once"}});
  scene_loaded.raise(name, idx);
  return built.report;
}

bool World::apply_load(const std::string& name, int index) {
  (void)index;
  return load_scene_now(name).ok;
}

// ---- objects ----

Object* World::create_object(const std::string& name, Transform* parent) {
  structure_changed();
  Object* o = new Object(name);
  // A child becomes the last sibling and takes over its parent's attached state; without a parent
  // the object joins the scene roots. No lifecycle step is needed, as this function adds no
  // components.
  if (parent) {
    o->transform_.parent_ = parent;
    parent->children_.push_back(&o->transform_);
    o->attached_ = parent->object()->attached_;
  } else {
    attach_root(o);
  }
  return o;
}

void World::attach_root(Object* o) {
  structure_changed();
  o->attached_ = true;
  // Every descendant is attached with its root.
  o->visit_subtree(true, [](const Object& x) {
    const_cast<Object&>(x).attached_ = true;
    return true;
  });
  if (o->persistent_) persistent_roots_.push_back(o);
  else scene_roots_.push_back(o);
}

void World::detach_root(Object* o) {
  structure_changed();
  std::erase(scene_roots_, o);
  std::erase(persistent_roots_, o);
}

// Takes a set of objects out of their parents' child lists and the root lists without freeing
// them. An object with no parent is taken for a root, and the root lists are scanned only if there
// is one.
void World::unlink(const std::vector<Object*>& objs) {
  if (objs.empty()) return;
  structure_changed();
  // One pass over each list that loses any: removing them one by one would walk a list once for
  // each, which made the teardown of a scene quadratic in its roots.
  std::unordered_set<const Object*> gone(objs.begin(), objs.end());
  std::unordered_set<Transform*> parents;
  bool roots = false;
  for (Object* o : objs) {
    if (Transform* p = o->transform_.parent_) parents.insert(p);
    else roots = true;
  }
  for (Transform* p : parents)
    std::erase_if(p->children_, [&gone](const Transform* t) { return gone.count(t->object_) > 0; });
  if (roots) {
    const auto leaving = [&gone](const Object* o) { return gone.count(o) > 0; };
    std::erase_if(scene_roots_, leaving);
    std::erase_if(persistent_roots_, leaving);
  }
  // Cleared last, since the grouping above reads the parent pointers.
  for (Object* o : objs) o->transform_.parent_ = nullptr;
}

void World::keep_across_loads(Object* o) {
  structure_changed();
  if (!o) return;
  // Persistence belongs to whole trees: marking a child moves its root, with everything below it,
  // to the end of the persistent list. A root already marked keeps its place.
  Object* root = o->transform().root().object();
  if (root != o) log_info("keep_across_loads on a child marks its root " + root->name(), o->path());
  if (root->persistent_) return;
  auto it = std::find(scene_roots_.begin(), scene_roots_.end(), root);
  if (it != scene_roots_.end()) scene_roots_.erase(it);
  root->persistent_ = true;
  persistent_roots_.push_back(root);
}

void World::destroy(Object* o, float delay) {
  if (!o || o->destroy_pending_) return;
  if (delay > 0.0f) {
    // Stored as a handle, so a target destroyed earlier by other means reads empty and its entry
    // is dropped in run_delayed(). A zero or negative delay requests destruction at once.
    delayed_destroys_.push_back({Handle<Trackable>(o), Time::now_d(), delay, ++delayed_seq_});
    return;
  }
  request_destroy(o);
}

void World::destroy(Component* c, float delay) {
  if (!c || c->destroy_pending_) return;
  if (delay > 0.0f) {
    delayed_destroys_.push_back({Handle<Trackable>(c), Time::now_d(), delay, ++delayed_seq_});
    return;
  }
  request_destroy(c);
}

void World::end_owned_work(Component* c) {
  routines_->stop_owned_by(c);
  invokes_->cancel_all(c);
}

// Marks the whole subtree and releases its handles, but calls no on_disable or on_destroy and
// unlinks nothing; that waits for the sweep. An explicit stack replaces recursion, so depth is no
// limit.
void World::request_destroy(Object* o) {
  structure_changed();
  if (!o || o->destroy_pending_) return;
  std::vector<Object*> stack{o};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    // An object already pending had its subtree marked by its own request, so it is not walked
    // again.
    if (x->destroy_pending_) continue;
    x->destroy_pending_ = true;
    x->release_handles();
    x->transform_.release_handles();
    for (auto& c : x->components_) {
      if (!c->destroy_pending_) {
        c->destroy_pending_ = true;
        c->release_handles();
      }
      end_owned_work(c.get());
    }
    for (Transform* ch : x->transform_.children_) stack.push_back(ch->object_);
  }
  // Only the top object is queued, as its descendants are freed with it.
  pending_objects_.push_back(o);
}

void World::request_destroy(Component* c) {
  structure_changed();
  if (!c || c->destroy_pending_) return;
  c->destroy_pending_ = true;
  c->release_handles();
  end_owned_work(c);
  pending_components_.push_back(c);
}

// ---- lifecycle ----

void World::queue_start(Component* c) {
  // A component that has started is not queued again when it is re-enabled, and one still waiting
  // is not queued twice.
  if (c->started_ || c->start_queued_) return;
  c->start_queued_ = true;
  start_queue_.push_back(Handle<Component>(c));
}

void World::on_component_added(Component* c) {
  structure_changed();
  Object* o = c->object_;
  // On an inactive object nothing runs yet; activate_subtree() calls on_create when the object
  // becomes active.
  if (!o->active_in_hierarchy() || o->destroy_pending_) return;
  c->created_ = true;
  c->on_create();
  // Everything is checked again because on_create may have disabled or destroyed the component or
  // deactivated its object. It may also have toggled the component, in which case on_enable has
  // already run and running_ is set.
  if (c->enabled_ && !c->running_ && !c->destroy_pending_ && o->active_in_hierarchy()) {
    c->running_ = true;
    c->on_enable();
    queue_start(c);
  }
}

// Both walks are iterative (a hierarchy of any depth), and each level walks a copy of its
// children taken when it is reached, skipping a child that has moved away meanwhile.
namespace {
struct SubtreeStep {
  Object* o;
  std::vector<Transform*> kids;
  size_t next = 0;
};
}  // namespace

// Visits o, then each active-self descendant below every object the visit accepts (returns true).
template <class Visit>
void World::walk_subtree(Object* o, Visit&& visit) {
  std::vector<SubtreeStep> stack;
  if (visit(o)) stack.push_back({o, o->transform_.children_});
  while (!stack.empty()) {
    SubtreeStep& s = stack.back();
    if (s.next >= s.kids.size()) {
      stack.pop_back();
      continue;
    }
    // Taken out before the visit and the push: push_back may reallocate the stack, after which s
    // would dangle.
    Transform* k = s.kids[s.next++];
    // The copied list may be out of date, so a child that a callback re-parented is left to its
    // new parent.
    if (k->parent_ != &s.o->transform_ || !k->object_->active_self_) continue;
    Object* x = k->object_;
    if (visit(x)) stack.push_back({x, x->transform_.children_});
  }
}

// Runs on_create and on_enable in pre-order, so a parent's components come before its children's.
// An object below an inactive ancestor is refused at the first check, which makes a call on it
// harmless.
void World::activate_subtree(Object* o) {
  walk_subtree(o, [&](Object* x) {
    structure_changed();
    if (x->destroy_pending_ || !x->active_in_hierarchy()) return false;
    // Walked by index, with the size read again each round, because a callback may add components
    // and reallocate the vector.
    for (size_t i = 0; i < x->components_.size(); ++i) {
      Component* c = x->components_[i].get();
      if (c->destroy_pending_) continue;
      // An earlier component's callback may have switched this object off; returning false also
      // keeps the walk out of its children.
      if (!x->active_in_hierarchy()) return false;
      if (!c->created_) {
        c->created_ = true;
        c->on_create();
      }
      if (c->enabled_ && !c->running_ && !c->destroy_pending_ && x->active_in_hierarchy()) {
        c->running_ = true;
        c->on_enable();
        queue_start(c);
      }
    }
    return true;
  });
}

// The flag of o itself is not tested, so this works after it has been switched off. Descendants
// whose own flag is off are skipped along with their subtrees.
void World::deactivate_subtree(Object* o) {
  walk_subtree(o, [&](Object* x) {
    structure_changed();
    for (size_t i = 0; i < x->components_.size(); ++i) {
      Component* c = x->components_[i].get();
      // Routines stop for disabled components as well as running ones. Delayed calls held in
      // invokes_ are not cancelled here, unlike in end_owned_work().
      routines_->stop_owned_by(c);
      if (c->running_) {
        c->running_ = false;
        c->on_disable();
      }
    }
    return true;
  });
}

void World::component_set_enabled(Component* c, bool e) {
  structure_changed();
  if (c->enabled_ == e) return;
  // Stored even while the object is inactive, since activate_subtree() reads it later.
  c->enabled_ = e;
  Object* o = c->object_;
  if (!o || c->destroy_pending_) return;
  if (e) {
    // A component not yet created is left alone, so that on_enable cannot come before on_create;
    // activation runs both in order.
    if (o->active_in_hierarchy() && c->created_ && !c->running_) {
      c->running_ = true;
      c->on_enable();
      queue_start(c);
    }
  } else if (c->running_) {
    c->running_ = false;
    c->on_disable();
  }
}

// ---- frame phases ----

namespace {
// Running components in hierarchy order over active, not destroy-pending objects.
void collect_running(const Object* root, std::vector<Component*>& out, bool started_only) {
  if (root->destroy_pending() || !root->active_self()) return;
  root->visit_subtree(false, [&](const Object& o) {
    for (auto& c : o.components())
      if (c->running() && !c->destroy_pending() && (!started_only || c->started())) out.push_back(c.get());
    return true;
  });
}
}  // namespace

void World::run_start_point() {
  if (start_queue_.empty()) return;
  std::vector<Handle<Component>> snapshot;
  // Swapping empties the queue first, so components enabled by the handlers below wait for the
  // next call instead of extending this one.
  snapshot.swap(start_queue_);
  std::unordered_set<Component*> set;
  for (auto& h : snapshot)
    if (Component* c = h.get()) set.insert(c);
  // Starts follow hierarchy order, not queue order: if B was queued before A but A stands earlier
  // in the tree, A starts first.
  std::vector<Component*> order;
  for (const auto* list : {&scene_roots_, &persistent_roots_})
    for (Object* r : *list) collect_running(r, order, false);
  for (Component* c : order) {
    if (!set.count(c)) continue;
    set.erase(c);
    // Cleared before the state check, so a component skipped because it is no longer running can
    // be queued again at its next enable.
    c->start_queued_ = false;
    if (c->started_ || c->destroy_pending_ || !c->running_ || !c->object_->active_in_hierarchy()) continue;
    c->started_ = true;
    structure_changed();  // it joins the per-frame list
    c->on_first_frame();
  }
  // Not reached (deactivated or disabled meanwhile): queued again at their next enable.
  for (Component* c : set) c->start_queued_ = false;
}

const std::vector<Component*>& World::running_components(uint8_t step) {
  // Rebuilt only after a structural change (a start counts as one): most frames reuse them.
  if (running_version_ != structure_version_) {
    std::vector<Component*> all;
    for (Object* r : scene_roots_) collect_running(r, all, true);
    for (Object* r : persistent_roots_) collect_running(r, all, true);
    for (auto& list : running_) list.clear();
    // One list per step, holding only the classes that override it.
    for (Component* c : all) {
      // A component can be in several lists; an unregistered class has all the bits set and lands
      // in all three.
      const uint8_t hooks = c->class_info().frame_hooks;
      if (hooks & kStepUpdate) running_[0].push_back(c);
      if (hooks & kStepLate) running_[1].push_back(c);
      if (hooks & kStepPhysics) running_[2].push_back(c);
    }
    running_version_ = structure_version_;
  }
  // Any step other than update or late update selects the physics list.
  return running_[step == kStepUpdate ? 0 : step == kStepLate ? 1 : 2];
}

template <class F>
void World::run_each(uint8_t step, F&& call) {
  const std::vector<Component*>& list = running_components(step);
  if (list.empty()) return;
  // A copy: the callbacks may change the scene (and so the cached lists) while this runs.
  const std::vector<Component*> snap = list;
  // Once a callback changes the structure, the version differs for the rest of the loop and each
  // remaining component is checked before its call. Components that start running meanwhile are
  // not in the copy and wait for a later run.
  const uint64_t version = structure_version_;
  for (Component* c : snap) {
    // While nothing changed the scene's structure, the list still holds exactly the running ones.
    if (structure_version_ != version &&
        (!c->running() || c->destroy_pending() || !c->object()->active_in_hierarchy()))
      continue;
    call(c);
  }
}

void World::run_physics_step_callbacks() {
  run_each(kStepPhysics, [](Component* c) { c->on_physics_step(); });
}

void World::run_update() {
  run_each(kStepUpdate, [](Component* c) { c->update(); });
}

void World::run_late_update() {
  run_each(kStepLate, [](Component* c) { c->late_update(); });
}

void World::run_delayed() {
  // Delayed calls go first, so one that falls due together with its owner's delayed destruction
  // still runs.
  invokes_->run_due();
  if (delayed_destroys_.empty()) return;
  const double now = Time::now_d();
  std::vector<DelayedDestroy> due;
  std::erase_if(delayed_destroys_, [&](const DelayedDestroy& d) {
    if (!d.target.get()) return true;  // already gone
    // With a start of 10.0 and a delay of 2, the entry is due once now reaches 12.0 less the
    // tolerance, which absorbs rounding in the summed time.
    if (now - d.start >= d.delay - Time::kWaitTolerance) {
      due.push_back(d);
      return true;
    }
    return false;
  });
  // Handles are read again here because one request can take another target with it, such as a
  // component on the same object. Its handle is then empty, both casts give null and nothing
  // happens.
  for (auto& d : due) {
    Trackable* t = d.target.get();
    if (auto* o = dynamic_cast<Object*>(t)) request_destroy(o);
    else if (auto* c = dynamic_cast<Component*>(t)) request_destroy(c);
  }
}

void World::sweep_objects(const std::vector<Object*>& roots) {
  // Disable steps of every subtree (pre-order, roots in order), then destroy steps.
  std::vector<Object*> order;
  for (Object* root : roots) {
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
      Object* x = stack.back();
      stack.pop_back();
      order.push_back(x);
      // Pushed in reverse because the stack pops the last entry first: for children A and B, A and
      // all its descendants come out before B.
      for (auto it = x->transform_.children_.rbegin(); it != x->transform_.children_.rend(); ++it)
        stack.push_back((*it)->object_);
    }
  }
  // All on_disable calls finish before the first on_destroy, so a disable handler can still use
  // any other component of the dying set.
  for (Object* x : order)
    for (size_t i = 0; i < x->components_.size(); ++i) {
      Component* c = x->components_[i].get();
      if (c->running_) {
        c->running_ = false;
        c->on_disable();
      }
    }
  for (Object* x : order)
    for (size_t i = 0; i < x->components_.size(); ++i) {
      Component* c = x->components_[i].get();
      // A component that was never activated had no on_create and so gets no on_destroy. The flag
      // is cleared before the call so that the step cannot run twice.
      if (c->created_) {
        c->created_ = false;
        c->on_destroy();
      }
      // Catches routines that the disable or destroy handlers themselves started.
      routines_->stop_owned_by(c);
    }
}

void World::free_object(Object* o) {
  structure_changed();
  // Children before their parent, without recursion.
  std::vector<Object*> order{o};
  // The list grows while it is read, hence the index. For a root R with children A and B, and C
  // under A, it becomes R, A, B, C, and the reverse pass deletes C, B, A, R.
  for (size_t i = 0; i < order.size(); ++i)
    for (Transform* ch : order[i]->transform_.children_) order.push_back(ch->object_);
  // Its children are gone when an object goes: its list of them is only dropped, never read.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Object* x = *it;
    x->transform_.children_.clear();
    delete x;
  }
}

void World::run_destroy_sweep() {
  // Handlers may request more destruction while the sweep runs; loop until nothing is left.
  for (int guard = 0; guard < 64 && (!pending_objects_.empty() || !pending_components_.empty()); ++guard) {
    std::vector<Component*> comps;
    comps.swap(pending_components_);
    // Single components go before objects, while the objects that hold them still exist.
    for (Component* c : comps) {
      if (c->object_->destroy_pending_) continue;  // goes with its object
      if (c->running_) {
        c->running_ = false;
        c->on_disable();
      }
      if (c->created_) {
        c->created_ = false;
        c->on_destroy();
      }
      routines_->stop_owned_by(c);
      structure_changed();
      // The component is looked up by pointer only after its handlers ran, as they may have
      // changed the list. Erasing the entry frees the component.
      auto& list = c->object_->components_;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          list.erase(it);
          break;
        }
    }
    std::vector<Object*> objs;
    objs.swap(pending_objects_);
    // An object under another destroy-pending object goes with that one.
    std::vector<Object*> roots;
    // If a child and then its parent were destroyed in one frame, both are queued; keeping only
    // the parent prevents the child from being freed twice.
    for (Object* o : objs) {
      Object* p = o->parent_object();
      if (p && p->destroy_pending_) continue;
      roots.push_back(o);
    }
    // The steps run while the parent links are intact, so handlers can still read world positions.
    // Unlinking follows, so that no living parent or root list keeps a pointer to freed memory.
    sweep_objects(roots);
    unlink(roots);
    for (Object* o : roots) free_object(o);
  }
}

void World::teardown_all() {
  teardown_ = true;
  std::vector<Object*> all;
  for (Object* r : scene_roots_) all.push_back(r);
  for (Object* r : persistent_roots_) all.push_back(r);
  // Every object of the dying set is destroy-pending (but readable) before any step runs.
  for (Object* r : all) request_destroy(r);
  // Disable steps of everything in hierarchy order, then destroy steps.
  std::vector<Object*> pending;
  // Also holds objects requested earlier in the frame, for which the request above did nothing.
  pending.swap(pending_objects_);
  // An object destroyed earlier in the frame under a dying parent goes with that parent, as in the sweep.
  std::vector<Object*> roots;
  for (Object* o : pending) {
    Object* p = o->parent_object();
    if (p && p->destroy_pending_) continue;
    roots.push_back(o);
  }
  sweep_objects(roots);
  routines_->stop_all();
  unlink(roots);
  for (Object* r : roots) free_object(r);
  // Components queued on the objects just freed are dangling by now, and the sweep below would
  // read through them. That last sweep is for objects whose destruction the handlers requested
  // meanwhile.
  pending_components_.clear();
  run_destroy_sweep();
}

// ---- lookups ----

Object* World::find_by_name(const std::string& name) const {
  Object* found = nullptr;
  visit_all(false, [&](const Object& o) {
    if (o.name() == name) found = const_cast<Object*>(&o);
    return found == nullptr;
  });
  return found;
}

Object* World::find_by_tag(const std::string& tag) const {
  Object* found = nullptr;
  visit_all(false, [&](const Object& o) {
    if (o.tag() == tag) found = const_cast<Object*>(&o);
    return found == nullptr;
  });
  return found;
}

std::vector<Object*> World::find_all_by_tag(const std::string& tag) const {
  std::vector<Object*> out;
  visit_all(false, [&](const Object& o) {
    if (o.tag() == tag) out.push_back(const_cast<Object*>(&o));
    return true;
  });
  return out;
}

Object* World::find_by_path(const std::string& path) const {
  if (path.find('/') == std::string::npos) return find_by_name(path);
  Object* found = nullptr;
  visit_all(false, [&](const Object& o) {
    const std::string p = o.path();
    // Matches a full path or a tail that begins at a slash: "Arm/Hand" finds "Player/Arm/Hand" but
    // not "Player/LeftArm/Hand". The first match in the walk wins.
    if (p == path || (p.size() > path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0 &&
                      p[p.size() - path.size() - 1] == '/'))
      found = const_cast<Object*>(&o);
    return found == nullptr;
  });
  return found;
}

std::vector<Object*> World::hierarchy_order(bool include_inactive) const {
  std::vector<Object*> out;
  visit_all(include_inactive, [&](const Object& o) {
    out.push_back(const_cast<Object*>(&o));
    return true;
  });
  return out;
}

// ---- instantiate ----

Object* World::instantiate(const Object& tmpl, const InstantiateOptions& opt) {
  if (!has_format("Copy of " + tmpl.path())) return nullptr;
  BuiltObjects built = format_.copy(tmpl);
  if (built.roots.empty()) return nullptr;
  Object* copy = built.roots.front();
  copy->set_name(tmpl.name() + "(Clone)");
  // The template may sit under a parent, so its world pose is passed on. The prefab overload
  // passes local values instead, because its fresh copy has no parent and local equals world.
  place_instance(*copy, tmpl.transform().position(), tmpl.transform().rotation(), tmpl.transform().lossy_scale(), opt);
  return copy;
}

Object* World::instantiate(const Prefab& prefab, const InstantiateOptions& opt) {
  if (!has_format("Prefab copy")) return nullptr;
  BuiltObjects built = format_.from_prefab(prefab, nullptr);
  if (!built.report.ok) {
    log_error(built.report.error);
    return nullptr;
  }
  Object* copy = built.roots.front();
  copy->set_name(copy->name() + "(Clone)");
  place_instance(*copy, copy->transform().local_position(), copy->transform().local_rotation(),
                 copy->transform().local_scale(), opt);
  return copy;
}

void World::place_instance(Object& copy, Vec3 tmpl_world_pos, Quat tmpl_world_rot, Vec3 tmpl_world_scale,
                           const InstantiateOptions& opt) {
  Transform& t = copy.transform();
  using P = InstantiateOptions::Place;
  switch (opt.place) {
    case P::TemplatePosition:
      // Written straight to the fields, as a root's local pose is its world pose; the single
      // touch() at the end records the change. The copy's scale is left as built.
      t.local_position_ = tmpl_world_pos;
      t.local_rotation_ = tmpl_world_rot;
      attach_root(&copy);
      break;
    case P::WorldPosition:
      t.local_position_ = opt.position;
      t.local_rotation_ = opt.keep_template_rotation ? tmpl_world_rot : opt.rotation.value_or(Quat::identity());
      attach_root(&copy);
      break;
    case P::UnderParentLocal:
    case P::UnderParentWorld: {
      Transform* p = opt.parent;
      // With no parent, or one about to be destroyed, the copy becomes a root and keeps the pose
      // it was built with.
      if (!p || p->object()->destroy_pending()) {
        attach_root(&copy);
        break;
      }
      t.parent_ = p;
      p->children_.push_back(&t);
      copy.attached_ = false;
      // Attach the subtree with its parent.
      copy.visit_subtree(true, [&](const Object& x) {
        const_cast<Object&>(x).attached_ = p->object()->attached_;
        return true;
      });
      // The local variant keeps the copied local values, so only the world variant converts the
      // pose.
      if (opt.place == P::UnderParentWorld) {
        t.set_position(tmpl_world_pos);
        t.set_rotation(tmpl_world_rot);
        const Vec3 ps = p->lossy_scale();
        // Divides out the parent's scale: a template world scale of 2 under a parent scale of 4
        // gives a local 0.5. An axis on which the parent's scale is zero gets 0 instead of a
        // division by zero.
        t.local_scale_ = {ps.x != 0 ? tmpl_world_scale.x / ps.x : 0, ps.y != 0 ? tmpl_world_scale.y / ps.y : 0,
                          ps.z != 0 ? tmpl_world_scale.z / ps.z : 0};
      }
      break;
    }
  }
  t.touch();
  // Activation comes last, so on_create and on_enable see the final parent and pose.
  if (copy.active_in_hierarchy()) activate_subtree(&copy);
}

}  // namespace eng
