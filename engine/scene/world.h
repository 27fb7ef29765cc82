// The world: the loaded scene, the persistent objects, lifecycle dispatch, lookups, creation from
// templates, deferred destruction and single scene loads.
//
// Rules (our choice, unless a rule names its reason):
// - Scene-wide lookups see active, not destroy-pending objects: the active scene first in hierarchy
//   order, then the persistent objects; include_inactive widens them. A component's enabled flag does
//   not hide it.
// - load_scene is always single. "At once" completes at the end of the current frame; "background"
//   completes bg_load_frames frames later (default 1) while the old scene runs on; a later request
//   before completion replaces the pending one (logged at info). At completion the time scale is
//   reset to 1, the old scene's objects get their disable then destroy steps, the new scene's objects
//   are created with all creation and enable steps, then scene_loaded is raised (name, build index)
//   before any first-frame step.
// - keep_across_loads marks the object's root (a child marks its root, logged at info).
// - destroy(x) makes x's handles empty at once, skips it in lookups and ends its routines and delayed
//   calls; disable and destroy steps run at the end of the frame, then the memory is freed.
//   destroy(x, delay) is an entry owned by x, on scaled time, unaffected by the requester's fate.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"
#include "engine/scene/object.h"

namespace eng {

class RoutineScheduler;
class InvokeScheduler;
class Prefab;
struct LoadContext;

enum class LoadMode { AtOnce, Background };

// Where an instantiated copy goes.
struct InstantiateOptions {
  enum class Place {
    TemplatePosition,   // top level, at the template's own position
    WorldPosition,      // top level at `position` (rotation `rotation`, or the template's own)
    UnderParentLocal,   // under `parent`, keeping the template's local values
    UnderParentWorld,   // under `parent`, keeping the template's world placement
  };
  Place place = Place::TemplatePosition;
  Vec3 position{};
  std::optional<Quat> rotation;  // WorldPosition: none = identity unless keep_template_rotation
  bool keep_template_rotation = false;
  Transform* parent = nullptr;

  static InstantiateOptions at(Vec3 p, std::optional<Quat> r = Quat::identity()) {
    InstantiateOptions o;
    o.place = Place::WorldPosition;
    o.position = p;
    o.rotation = r;
    return o;
  }
  static InstantiateOptions under(Transform* parent, bool keep_world = false) {
    InstantiateOptions o;
    o.place = keep_world ? Place::UnderParentWorld : Place::UnderParentLocal;
    o.parent = parent;
    return o;
  }
};

struct BuildEntry {
  std::string name;
  std::string file;  // scene file path relative to the content directory
};

// One problem the loader found: where (the parts that apply) and what.
struct LoadProblem {
  std::string file;
  std::string object;     // object path (or "objects[i]" for an entry that is no object)
  std::string component;  // component type
  std::string field;      // field name, "outer.inner" inside a nested record
  std::string message;
  // "file: object path: Component.field: message", parts that do not apply left out.
  std::string text() const {
    std::string s = file;
    auto part = [&s](const std::string& p) {
      if (p.empty()) return;
      if (!s.empty()) s += ": ";
      s += p;
    };
    part(object);
    part(component.empty() || field.empty() ? component + field : component + "." + field);
    part(message);
    return s;
  }
};

// Counts the scene loader reports; tests assert them. Each problem is counted and listed once per
// (file, object, component, field).
struct LoadReport {
  bool ok = true;
  std::string error;
  int unknown_types = 0;
  int bad_fields = 0;     // values of the wrong type, and entries of the wrong JSON type
  int dangling_refs = 0;  // references to no id, missing parents, prefabs and resources
  int unknown_fields = 0; // keys no describe() asked for
  int bad_events = 0;     // event entries naming no method of the target, or the wrong argument kind
  int objects = 0;
  std::vector<LoadProblem> problems;
  std::set<std::string> problem_keys;
};

// Objects built from the scene format, not yet attached to the world.
struct BuiltObjects {
  std::vector<Object*> roots;
  LoadReport report;
  int depth = 0;  // levels of the deepest object (1: roots only)
};

// The reader of the scene format (engine/data/scene_loader.h), handed to the world by the app: the
// format sits above the scene model, so the world builds scenes, prefab copies and copies of live
// objects through it. A world without one loads nothing and logs why.
struct SceneFormat {
  BuiltObjects (*from_text)(const std::string& text, const std::string& where) = nullptr;
  BuiltObjects (*from_prefab)(const Prefab& prefab, LoadContext* outer) = nullptr;
  BuiltObjects (*copy)(const Object& root) = nullptr;
};

class World {
 public:
  World();
  ~World();
  static World* current();

  void set_scene_format(SceneFormat f) { format_ = f; }

  // ---- build list and scenes ----
  void set_build_list(std::vector<BuildEntry> list) { build_ = std::move(list); }
  const std::vector<BuildEntry>& build_list() const { return build_; }
  int build_index_of(const std::string& name) const;
  // Scene text supplied in memory (tests); takes precedence over files.
  void add_scene_source(const std::string& name, std::string json_text);
  void set_content_dir(std::string d) { content_dir_ = std::move(d); }
  const std::string& content_dir() const { return content_dir_; }
  void set_bg_load_frames(int n) { bg_load_frames_ = n < 0 ? 0 : n; }

  bool load_scene(const std::string& name, LoadMode mode = LoadMode::AtOnce);
  bool load_scene(int build_index, LoadMode mode = LoadMode::AtOnce);
  // Loads at once, outside the frame (start-up). Returns the loader's report.
  LoadReport load_scene_now(const std::string& name);
  const std::string& active_scene_name() const { return scene_name_; }
  int active_scene_index() const { return scene_index_; }
  bool load_pending() const { return pending_load_.has_value(); }
  // How many scene loads completed (the start-up load included).
  int64_t load_count() const { return load_count_; }
  Event<const std::string&, int> scene_loaded;

  // ---- objects ----
  Object* create_object(const std::string& name, Transform* parent = nullptr);
  void keep_across_loads(Object* o);
  void destroy(Object* o, float delay = 0.0f);
  void destroy(Component* c, float delay = 0.0f);
  // Copies a live object (with its current serialised state, inactive parts included).
  Object* instantiate(const Object& tmpl, const InstantiateOptions& opt = {});
  template <class T>
  T* instantiate(const T& component_template, const InstantiateOptions& opt = {});
  // Copies a prefab resource.
  Object* instantiate(const Prefab& prefab, const InstantiateOptions& opt = {});

  // ---- lookups ----
  template <class T>
  T* find_first(bool include_inactive = false) const {
    T* found = nullptr;
    visit_all(include_inactive, [&](const Object& o) {
      if (!found) found = o.get_component<T>();
      return found == nullptr;
    });
    return found;
  }
  // The same list as find_all, kept between calls while the scene's structure is unchanged (no
  // object or component added, removed, destroyed, (de)activated or re-parented); for the modules
  // that look their components up every frame. Returned by value: callers may change the scene
  // while they iterate.
  template <class T>
  std::vector<T*> find_all_cached(bool include_inactive = false) const {
    struct Cache {
      uint64_t version = 0;
      std::vector<T*> items;
    };
    static Cache caches[2];
    Cache& c = caches[include_inactive ? 1 : 0];
    if (c.version != structure_version_) {
      c.items = find_all<T>(include_inactive);
      c.version = structure_version_;
    }
    return c.items;
  }
  // Advances whenever the scene's structure changes (see find_all_cached).
  uint64_t structure_version() const { return structure_version_; }
  // Versions are unique across worlds, so a cache never mistakes a new world for an old one.
  void structure_changed() { structure_version_ = next_structure_version(); }
  static uint64_t next_structure_version();

  template <class T>
  std::vector<T*> find_all(bool include_inactive = false) const {
    std::vector<T*> out;
    visit_all(include_inactive, [&](const Object& o) {
      for (T* t : o.get_components<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  Object* find_by_name(const std::string& name) const;
  Object* find_by_tag(const std::string& tag) const;
  std::vector<Object*> find_all_by_tag(const std::string& tag) const;
  // "A/B/C" path, or a bare name, among active objects.
  Object* find_by_path(const std::string& path) const;
  template <class F>
  void visit_all(bool include_inactive, F&& fn) const {
    for (const auto* list : {&scene_roots_, &persistent_roots_})
      for (Object* r : *list)
        if (!r->visit_subtree(include_inactive, fn)) return;
  }
  const std::vector<Object*>& scene_roots() const { return scene_roots_; }
  const std::vector<Object*>& persistent_roots() const { return persistent_roots_; }
  // Hierarchy-order index of every existing object (for stable sorting by hierarchy order).
  std::vector<Object*> hierarchy_order(bool include_inactive = true) const;

  // ---- frame (called by the app in the frame order) ----
  void run_start_point();
  void run_physics_step_callbacks();
  void run_update();
  void run_late_update();
  void run_delayed();       // delayed calls and delayed destroys (DelayedCalls phase)
  void run_destroy_sweep();  // DestroySweep phase
  bool run_scene_load();     // SceneLoad phase; true when a load was applied
  void teardown_all();       // quit: disable then destroy steps of everything

  RoutineScheduler& routines() { return *routines_; }
  InvokeScheduler& invokes() { return *invokes_; }

  // ---- lifecycle internals used by Object, Component and the loader ----
  void on_component_added(Component* c);
  void activate_subtree(Object* o);
  void deactivate_subtree(Object* o);
  template <class Visit>
  void walk_subtree(Object* o, Visit&& visit);
  void component_set_enabled(Component* c, bool e);
  void attach_root(Object* o);  // adds a loaded or created top-level object to the active scene
  void detach_root(Object* o);
  void request_destroy(Object* o);
  void request_destroy(Component* c);
  bool in_teardown() const { return teardown_; }

 private:
  void queue_start(Component* c);
  const std::vector<Component*>& running_components(uint8_t step);
  template <class F>
  void run_each(uint8_t step, F&& call);
  void end_owned_work(Component* c);
  void sweep_objects(const std::vector<Object*>& roots);
  // Takes the objects out of their parents' child lists and the root lists, in one pass per list.
  void unlink(const std::vector<Object*>& objs);
  void free_object(Object* o);
  bool apply_load(const std::string& name, int index);
  void place_instance(Object& copy, Vec3 tmpl_world_pos, Quat tmpl_world_rot, Vec3 tmpl_world_scale,
                      const InstantiateOptions& opt);
  bool read_scene_text(const std::string& name, std::string& text, std::string& where) const;

  bool has_format(const std::string& what) const;

  SceneFormat format_;
  std::vector<BuildEntry> build_;
  std::map<std::string, std::string> scene_sources_;
  std::string content_dir_;
  std::string scene_name_;
  int scene_index_ = -1;
  int bg_load_frames_ = 1;
  int64_t load_count_ = 0;
  uint64_t structure_version_ = next_structure_version();
  // Running, started components in hierarchy order: those with update, late and physics steps.
  std::vector<Component*> running_[3];
  uint64_t running_version_ = 0;
  struct PendingLoad {
    std::string name;
    int index;
    int64_t due_frame;
  };
  std::optional<PendingLoad> pending_load_;

  std::vector<Object*> scene_roots_;
  std::vector<Object*> persistent_roots_;
  std::vector<Handle<Component>> start_queue_;
  std::vector<Object*> pending_objects_;       // destroy requested, swept in the DestroySweep phase
  std::vector<Component*> pending_components_;  // single components
  struct DelayedDestroy {
    Handle<Trackable> target;
    double start;
    double delay;
    uint64_t seq;
  };
  std::vector<DelayedDestroy> delayed_destroys_;
  uint64_t delayed_seq_ = 0;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<InvokeScheduler> invokes_;
  bool teardown_ = false;
};

World& world();

template <class T>
T* World::instantiate(const T& component_template, const InstantiateOptions& opt) {
  const Object* src = component_template.object();
  if (!src) return nullptr;
  // The same component (by index among the object's components) of the copy.
  int idx = 0;
  for (auto& c : src->components()) {
    if (c.get() == &component_template) break;
    ++idx;
  }
  Object* copy = instantiate(*src, opt);
  if (!copy || idx >= static_cast<int>(copy->components().size())) return nullptr;
  return dynamic_cast<T*>(copy->components()[idx].get());
}

}  // namespace eng
