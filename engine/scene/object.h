// Scene objects and their transforms.
//
// An object has a name, a tag (default "Untagged"), a layer (0..31), an active-self flag, a
// transform, an ordered component list and an owner (the loaded scene or the persistent set).
// Hierarchy order is depth-first pre-order: the active scene's roots in creation order, then the
// persistent roots in the order they were marked; children in sibling order; components in add order.
//
// Destruction is requested and swept at the end of the frame: from the request on, handles read
// empty and lookups skip the object, but direct pointers stay valid (fields, components and the
// world position through the still existing parents) until the sweep.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {

class Object;

// Layout data of a UI rectangle; the UI module computes the rectangle from it.
struct RectData {
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{0.0f, 0.0f};
  Vec2 size_delta{100.0f, 100.0f};
};

// What the UI layout keeps with an element between reads (never serialised or copied): its last
// rectangle and the layout generation it belongs to, the transform stamp its placement left, and
// the nearest canvas with the structure version it was found in.
struct RectCache {
  uint64_t generation = 0;
  float x = 0, y = 0, w = 0, h = 0;
  bool queued = false;  // among the written elements (take_written_rects)
  bool placed = false;
  uint64_t placed_stamp = 0;
  uint64_t canvas_version = 0;
  Component* canvas = nullptr;
};

// Advances on every change that can move UI rectangles anywhere: an activation or a re-parenting
// (the UI also watches the structure version, the screen size and its own settings).
uint64_t rect_layout_version();
void rect_layout_changed();
// The elements written since the last take, each once: a write through an object's mutable rect
// data, or a transform write on an object with rect data. The UI lays out what each one reaches.
std::vector<Handle<Object>> take_written_rects();
// While one lives, transform writes queue nothing (the layout's own placements).
class QuietLayoutWrites {
 public:
  QuietLayoutWrites();
  ~QuietLayoutWrites();
  QuietLayoutWrites(const QuietLayoutWrites&) = delete;
  QuietLayoutWrites& operator=(const QuietLayoutWrites&) = delete;
};

// Advances on every transform write and every layer change: while it stands still, nothing the
// physics copies from the scene (poses, layers) has changed.
uint64_t pose_edit_version();

// How many components exist whose class takes a contact hook (unknown classes count): while there
// are none, physics keeps no contact bookkeeping.
size_t components_with_contact_hooks();
namespace detail {
size_t& contact_hook_component_count();
}

// A component as a T, or null. Classes declared with ENG_COMPONENT are matched along the
// registry's class chain (no dynamic_cast); interfaces, and classes the registry does not know,
// through dynamic_cast.
template <class T>
concept DeclaredComponent = std::is_base_of_v<Component, T> && TaggedClass<T>;

template <class T>
T* component_cast(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (DeclaredComponent<T>) {
    const ClassInfo* want = &T::static_class();
    for (const ClassInfo* k = &c->class_info(); k; k = k->base) {
      if (k == want) return static_cast<T*>(c);
      if (!k->registered) return dynamic_cast<T*>(c);
    }
    return nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

class Transform : public Trackable {
 public:
  using TaggedSelf = Transform;
  static const TypeTag& static_type_tag() {
    static const TypeTag tag;
    return tag;
  }
  explicit Transform(Object* o) : object_(o) { set_type_tag(static_type_tag()); }

  Object* object() const { return object_; }
  Transform* parent() const { return parent_; }
  int child_count() const { return static_cast<int>(children_.size()); }
  Transform* child(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  Transform* find_child(const std::string& name) const;  // direct child by name
  Transform& root();
  int sibling_index() const;
  void set_sibling_index(int i);
  void set_as_last_sibling() { set_sibling_index(static_cast<int>(1u << 30)); }
  void set_as_first_sibling() { set_sibling_index(0); }
  bool is_child_of(const Transform* other) const;  // itself or any ancestor

  // Keeps world position, rotation and (as far as representable) scale unless keep_world is false.
  // nullptr puts the object at the top level of its scene.
  void set_parent(Transform* p, bool keep_world = true);

  // ---- local ----
  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p) { local_position_ = p; touch(); }
  Quat local_rotation() const { return local_rotation_; }
  void set_local_rotation(Quat q) { local_rotation_ = q.normalized(); touch(); }
  // Position and a rotation already of unit length in one write (a physics body's pose).
  void set_local_pose(Vec3 p, Quat unit) {
    local_position_ = p;
    local_rotation_ = unit;
    touch();
  }
  Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
  void set_local_euler_angles(Vec3 e) { set_local_rotation(Quat::euler(e)); }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s) { local_scale_ = s; touch(); }

  // ---- world ----
  Vec3 position() const { return parent_ ? parent_->transform_point(local_position_) : local_position_; }
  void set_position(Vec3 p);
  Quat rotation() const;
  void set_rotation(Quat q);
  Vec3 euler_angles() const { return rotation().euler_angles(); }
  void set_euler_angles(Vec3 e) { set_rotation(Quat::euler(e)); }
  Vec3 lossy_scale() const;

  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 forward() const { return rotation() * Vec3::forward(); }

  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
  Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }
  Vec3 transform_vector(Vec3 local) const;  // rotation and scale

  void translate(Vec3 d, bool world_space = false);
  // Rotates about its own axes (Euler degrees).
  void rotate(Vec3 euler_degrees, bool world_space = false);
  void look_at(Vec3 target, Vec3 up = Vec3::up());

  // Incremented on every write to this transform; physics compares it with what it synced.
  uint64_t change_stamp() const { return stamp_; }
  // Highest stamp on the chain up to the root: a parent's move moves the child too.
  uint64_t chain_stamp() const {
    uint64_t s = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) s = p->stamp_ > s ? p->stamp_ : s;
    return s;
  }

 private:
  friend class Object;
  friend class World;
  void touch();
  Object* object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 local_position_{};
  Quat local_rotation_{};
  Vec3 local_scale_{1, 1, 1};
  uint64_t stamp_ = 1;
};

class Object : public Trackable {
 public:
  using TaggedSelf = Object;
  static const TypeTag& static_type_tag() {
    static const TypeTag tag;
    return tag;
  }
  explicit Object(std::string name = "GameObject");
  ~Object() override;

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool compare_tag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int l);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const;
  void set_active(bool a);
  bool destroy_pending() const { return destroy_pending_; }
  bool persistent() const;
  // "Parent/Child/Grand" from the root.
  std::string path() const;
  Object* parent_object() const;

  // ---- components ----
  template <class T>
  T* add_component() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    attach_component(std::move(c));
    return raw;
  }
  Component* add_component(std::unique_ptr<Component> c) { return attach_component(std::move(c)); }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // First component of type T (or derived) on this object; destroy-pending ones are skipped.
  template <class T>
  T* get_component() const {
    for (auto& c : components_)
      if (!c->destroy_pending())
        if (auto* t = component_cast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroy_pending())
        if (auto* t = component_cast<T>(c.get())) out.push_back(t);
    return out;
  }
  // The contact hooks (ContactHookBits) any of its components overrides, destroy-pending ones
  // included; kept until its component list changes.
  uint8_t contact_hooks() const;
  // This object and its descendants, pre-order, this object first. Inactive objects (and their
  // subtrees) are skipped unless include_inactive.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const {
    T* found = nullptr;
    visit_subtree(include_inactive, [&](const Object& o) {
      if (!found) found = o.get_component<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const {
    std::vector<T*> out;
    visit_subtree(include_inactive, [&](const Object& o) {
      for (T* t : o.get_components<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // The n-th (0-based) in the subtree, or null.
  template <class T>
  T* get_nth_component_in_children(int n, bool include_inactive = false) const {
    auto all = get_components_in_children<T>(include_inactive);
    return (n >= 0 && n < static_cast<int>(all.size())) ? all[n] : nullptr;
  }
  // This object and its ancestors, nearest first.
  template <class T>
  T* get_component_in_parent(bool include_inactive = false) const {
    for (const Object* o = this; o; o = o->parent_object()) {
      if (!include_inactive && !o->active_in_hierarchy()) continue;
      if (T* t = o->get_component<T>()) return t;
    }
    return nullptr;
  }

  // Pre-order over the subtree; fn returns false to stop. Destroy-pending objects are skipped.
  // Iterative: a hierarchy of any depth is walked without deep recursion.
  template <class F>
  bool visit_subtree(bool include_inactive, F&& fn) const {
    if (destroy_pending_) return true;
    if (!include_inactive && !active_in_hierarchy()) return true;
    if (!fn(*this)) return false;
    if (transform_.children_.empty()) return true;
    struct Step {
      const Transform* t;
      size_t next;
    };
    std::vector<Step> stack{{&transform_, 0}};
    while (!stack.empty()) {
      Step& s = stack.back();
      if (s.next >= s.t->children_.size()) {
        stack.pop_back();
        continue;
      }
      const Object* c = s.t->children_[s.next++]->object_;
      if (c->destroy_pending_ || (!include_inactive && !c->active_self_)) continue;
      if (!fn(*c)) return false;
      if (!c->transform_.children_.empty()) stack.push_back({&c->transform_, 0});
    }
    return true;
  }

  // For loaders building objects outside the world: sets the flag without any lifecycle step.
  bool& active_self_ref() {
    hierarchy_changed();
    return active_self_;
  }

  // Mutable access counts as a write for the UI layout.
  std::optional<RectData>& rect() {
    rect_written();
    return rect_;
  }
  const std::optional<RectData>& rect() const { return rect_; }
  bool has_rect() const { return rect_.has_value(); }
  RectCache& rect_cache() const { return rect_cache_; }

  // Marks every cached activity as stale (activity or parents changed).
  static void hierarchy_changed();

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  Component* attach_component(std::unique_ptr<Component> c);
  bool ancestors_active() const;
  void rect_written();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool destroy_pending_ = false;
  bool attached_ = false;    // part of a scene or the persistent set (not being loaded)
  bool persistent_ = false;  // marked to survive scene loads (roots only)
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::optional<RectData> rect_;
  mutable RectCache rect_cache_;
  // Activity of the chain up to the root, valid while active_epoch_ is the current epoch.
  mutable uint64_t active_epoch_ = 0;
  mutable bool active_chain_ = false;
  // Contact hooks of the components, valid while the list has this add count and size.
  mutable uint64_t hooks_adds_ = ~0ull;
  mutable size_t hooks_size_ = 0;
  mutable uint8_t hooks_ = 0;
  uint64_t component_adds_ = 0;
};

}  // namespace eng
