// The component base and its lifecycle.
//
// Lifecycle (exact):
// - on_create once, when the object is first active in the hierarchy (deferred while inactive);
// - on_enable after it and at every later activation or re-enable;
// - on_first_frame at the next start point after the component was first enabled on an active
//   object (so before its first update); one that starts disabled gets it after its first enable;
// - update / late_update every frame, on_physics_step every 0.02 s step, while enabled on an active object;
// - on_disable when disabled or when its object leaves the active hierarchy;
// - on_destroy at the end-of-frame sweep (only when on_create ran).
// Adding a component to an active object runs on_create and on_enable inside the add call.
// A destroy-pending component gets no further calls but its disable and destroy steps.
//
// Declare a component with ENG_COMPONENT(Self, Base) at the top of the class body and register it
// in a registration list with reg.add<Self>().
#pragma once

#include <source_location>
#include <string>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "engine/scene/registry.h"

namespace eng {

class Object;
class Transform;
class FieldBinder;
struct Collision;
struct ContactInfo;
struct PointerEvent;

class Component : public RoutineOwner {
 public:
  static constexpr const char* kTypeName = "Component";
  using TaggedSelf = Component;
  static const TypeTag& static_type_tag() { return class_of<Component>().tag; }
  Component() = default;
  ~Component() override;

  virtual const ClassInfo& class_info() const;
  // Serialised fields in order; call Super::describe(b) first.
  virtual void describe(FieldBinder&) {}

  // ---- lifecycle hooks ----
  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_first_frame() {}
  virtual void update() {}
  virtual void on_physics_step() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

  // ---- contact hooks (delivered after each physics step) ----
  virtual void on_trigger_enter(const ContactInfo&) {}
  virtual void on_trigger_stay(const ContactInfo&) {}
  virtual void on_trigger_exit(const ContactInfo&) {}
  virtual void on_collision_enter(const Collision&) {}
  virtual void on_collision_stay(const Collision&) {}
  virtual void on_collision_exit(const Collision&) {}

  // ---- pointer hooks on 2D colliders (Pointer phase) ----
  // Return true from wants_pointer() to receive them (the press goes to the winning collider's object).
  virtual bool wants_pointer() const { return false; }
  virtual void on_pointer_press() {}
  virtual void on_pointer_release() {}
  virtual void on_pointer_tap() {}

  // ---- state ----
  Object* object() const { return object_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void set_enabled(bool e);
  // For loaders building objects outside the world: sets the flag without any lifecycle step.
  bool& enabled_ref() { return enabled_; }
  // Enabled and its object active in the hierarchy.
  bool is_active_and_enabled() const;
  bool destroy_pending() const { return destroy_pending_; }
  bool created() const { return created_; }
  // on_enable ran and on_disable has not yet.
  bool running() const { return running_; }
  bool started() const { return started_; }
  const std::string& name() const;  // the object's name
  std::string path() const;         // the object's path

  // ---- routines (owned by this component; they end when its object is deactivated or destroyed) ----
  RoutineHandle start_routine(Routine r);
  void stop_routine(RoutineHandle& h);
  void stop_routine(const RoutineHandle& h);
  void stop_all_routines();

  // ---- delayed calls by method name (through the class's method table) ----
  void invoke(const std::string& method, float delay);
  void invoke_repeating(const std::string& method, float first, float period);
  void cancel_invoke(const std::string& method);
  void cancel_invoke();
  bool is_invoking(const std::string& method) const;
  bool is_invoking() const;

  // Calls a method of the method table now. False (and one log line) when unknown or of another kind.
  bool call_method(const std::string& method, const MethodArg& arg = {});

 private:
  friend class Object;
  friend class World;
  // What the schedulers ask of a component.
  std::string owner_path() const override { return path(); }
  void call_delayed(const std::string& method) override { call_method(method); }

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool running_ = false;  // on_enable ran, on_disable not yet
  bool started_ = false;
  bool start_queued_ = false;
  bool destroy_pending_ = false;
  bool counted_hooks_ = false;  // counted in components_with_contact_hooks()
};

// A weak handle to the component behind an interface it implements. The component lookups
// (get_component<I>, get_component_in_children<I>, find_first<I> ...) find a component by any
// polymorphic interface among its bases; this keeps what they found across frames. get() is null
// once the component is destroyed or destroy-pending, as for Handle<T>.
template <class I>
class InterfaceHandle {
 public:
  InterfaceHandle() = default;
  InterfaceHandle(I* i) : h_(dynamic_cast<const Component*>(i)) {}  // NOLINT: a pointer converts to its handle
  I* get() const { return dynamic_cast<I*>(h_.get()); }

 private:
  Handle<Component> h_;
};

}  // namespace eng

#define ENG_COMPONENT(Self, Base)                                                        \
 public:                                                                                 \
  using Super = Base;                                                                    \
  using TaggedSelf = Self;                                                               \
  static constexpr const char* kTypeName = #Self;                                        \
  static const ::eng::ClassInfo& static_class() { return ::eng::class_of<Self>(); }      \
  static const ::eng::TypeTag& static_type_tag() { return ::eng::class_of<Self>().tag; } \
  const ::eng::ClassInfo& class_info() const override { return ::eng::class_of<Self>(); }

#define ENG_COMPONENT_NAMED(Self, Base, NameText)                                        \
 public:                                                                                 \
  using Super = Base;                                                                    \
  using TaggedSelf = Self;                                                               \
  static constexpr const char* kTypeName = NameText;                                     \
  static const ::eng::ClassInfo& static_class() { return ::eng::class_of<Self>(); }      \
  static const ::eng::TypeTag& static_type_tag() { return ::eng::class_of<Self>().tag; } \
  const ::eng::ClassInfo& class_info() const override { return ::eng::class_of<Self>(); }
