// The one component registry: per class its name, base class, factory, serialised fields
// (through describe(FieldBinder&)) and method table.
//
// Registration is explicit: each module's register_types() and the game's registration list add
// their classes with reg.add<T>(). A class may declare
//     static void reflect(eng::ClassBuilder<T>& b) { b.method("Foo", &T::Foo); }
// to list the methods that delayed calls, event lists and animation events may call by name.
// Method lookup walks the base classes, and an overridden virtual dispatches to the override.
//
// A class may also name what --check-content asks of its components as loaded (built, never
// attached): b.content_check(fn), where fn adds a problem per field whose value the class would
// refuse or drop when it runs. The checks of a component's registered bases apply to it too.
//
// dump_json() describes every registered class for content tools, sorted by name:
//   {"classes": [{"name": "Button", "base": "Selectable" | null,
//                 "fields": [{"name": "...", "kind": "...", "default": <value>}],
//                 "methods": [{"name": "...", "args": ["<kind>", ...]}]}]}
// "fields" are those describe() asks for on a default instance (inherited ones included), in
// describe() order, each with the value it writes; an abstract class lists none (our choice: there
// is no default instance to ask). "base" is null when the base class is not registered.
// "methods" flattens the registered bases (a derived method hides a base method of the same
// name), sorted by name; "args" is [] or one argument kind: bool, int, float, string, object.
// Field kinds: bool, int, float, string, vec2, vec3, vec4, quat (Euler degrees or [x,y,z,w]),
// color, enum:A|B|C (the member names), list:<kind>, record (a nested describe()), curve,
// asset:<resource kind> ({"asset": path}), ref:Object, ref:Transform, ref:<Class> ({"ref": id}),
// ref:any, events (an event list), value (a type without a declared kind).
// The text is the same, byte for byte, for the same registrations.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/handle.h"

namespace eng {

class Component;
class Object;
struct ContactInfo;
struct Collision;

// Which per-frame steps a class overrides; the frame loop calls only those.
enum FrameHookBits : uint8_t { kStepUpdate = 1, kStepLate = 2, kStepPhysics = 4, kStepAll = 7 };

// Which contact hooks a class overrides; contact events skip components that cannot handle them.
enum ContactHookBits : uint8_t {
  kHookTriggerExit = 1, kHookTriggerEnter = 2, kHookTriggerStay = 4,
  kHookCollisionExit = 8, kHookCollisionEnter = 16, kHookCollisionStay = 32, kHookAll = 63,
};

// The argument of a method called by name. Kinds: none, bool, int, float, string, object.
enum class ArgKind { None, Bool, Int, Float, String, Object };
const char* arg_kind_name(ArgKind k);

struct MethodArg {
  ArgKind kind = ArgKind::None;
  bool b = false;
  int i = 0;
  float f = 0.0f;
  std::string s;
  Handle<Object> obj;
};

// A problem a class's content check finds: the field it comes from and what is wrong.
struct ContentProblem {
  std::string field, message;
};

struct MethodInfo {
  std::string name;
  ArgKind kind = ArgKind::None;
  std::function<void(Component*, const MethodArg&)> call;
};

struct ClassInfo {
  std::string name;
  const ClassInfo* base = nullptr;  // the registered base; null when the base is not registered
  // The handle type tag of the class, chained to its declared base's whether registered or not.
  TypeTag tag;
  std::function<std::unique_ptr<Component>()> factory;  // empty for abstract classes
  std::map<std::string, MethodInfo> methods;
  // Empty for a class that checks nothing of its own.
  std::function<void(const Component&, std::vector<ContentProblem>&)> content_check;
  bool registered = false;
  // Unregistered classes get every event and step (nothing is known of them).
  uint8_t contact_hooks = kHookAll;
  uint8_t frame_hooks = kStepAll;
  const MethodInfo* find_method(const std::string& n) const;
  bool is_a(const ClassInfo& other) const;
};

// The per-type ClassInfo, filled by registration; its type tag is chained at once.
template <class T>
ClassInfo& class_of() {
  static ClassInfo info = [] {
    ClassInfo i;
    if constexpr (requires { typename T::Super; }) i.tag.base = &class_of<typename T::Super>().tag;
    return i;
  }();
  return info;
}

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}
  ClassBuilder& method(const std::string& name, void (T::*fn)()) {
    info_.methods[name] = MethodInfo{name, ArgKind::None, [fn](Component* c, const MethodArg&) {
                                       (static_cast<T*>(c)->*fn)();
                                     }};
    return *this;
  }
  ClassBuilder& method(const std::string& name, void (T::*fn)(bool)) {
    info_.methods[name] = MethodInfo{name, ArgKind::Bool, [fn](Component* c, const MethodArg& a) {
                                       (static_cast<T*>(c)->*fn)(a.b);
                                     }};
    return *this;
  }
  ClassBuilder& method(const std::string& name, void (T::*fn)(int)) {
    info_.methods[name] = MethodInfo{name, ArgKind::Int, [fn](Component* c, const MethodArg& a) {
                                       (static_cast<T*>(c)->*fn)(a.i);
                                     }};
    return *this;
  }
  ClassBuilder& method(const std::string& name, void (T::*fn)(float)) {
    info_.methods[name] = MethodInfo{name, ArgKind::Float, [fn](Component* c, const MethodArg& a) {
                                       (static_cast<T*>(c)->*fn)(a.f);
                                     }};
    return *this;
  }
  ClassBuilder& method(const std::string& name, void (T::*fn)(const std::string&)) {
    info_.methods[name] = MethodInfo{name, ArgKind::String, [fn](Component* c, const MethodArg& a) {
                                       (static_cast<T*>(c)->*fn)(a.s);
                                     }};
    return *this;
  }
  ClassBuilder& method(const std::string& name, void (T::*fn)(std::string)) {
    info_.methods[name] = MethodInfo{name, ArgKind::String, [fn](Component* c, const MethodArg& a) {
                                       (static_cast<T*>(c)->*fn)(a.s);
                                     }};
    return *this;
  }
  ClassBuilder& method(const std::string& name, void (T::*fn)(Object*)) {
    info_.methods[name] = MethodInfo{name, ArgKind::Object, [fn](Component* c, const MethodArg& a) {
                                       (static_cast<T*>(c)->*fn)(a.obj.get());
                                     }};
    return *this;
  }
  ClassBuilder& content_check(std::function<void(const T&, std::vector<ContentProblem>&)> fn) {
    info_.content_check = [fn](const Component& c, std::vector<ContentProblem>& out) {
      fn(static_cast<const T&>(c), out);
    };
    return *this;
  }
  // Any other signature: a custom invoker.
  ClassBuilder& method_fn(const std::string& name, ArgKind kind,
                          std::function<void(T*, const MethodArg&)> fn) {
    info_.methods[name] = MethodInfo{name, kind, [fn](Component* c, const MethodArg& a) {
                                       fn(static_cast<T*>(c), a);
                                     }};
    return *this;
  }

 private:
  ClassInfo& info_;
};

template <class T>
concept HasReflect = requires(ClassBuilder<T>& b) { T::reflect(b); };

// A hook is overridden when name lookup in T finds a declaration other than the base's.
template <class T>
constexpr uint8_t overridden_contact_hooks() {
  using CI = void (Component::*)(const ContactInfo&);
  using CO = void (Component::*)(const Collision&);
  uint8_t m = 0;
  if (!std::is_same_v<decltype(&T::on_trigger_exit), CI>) m |= kHookTriggerExit;
  if (!std::is_same_v<decltype(&T::on_trigger_enter), CI>) m |= kHookTriggerEnter;
  if (!std::is_same_v<decltype(&T::on_trigger_stay), CI>) m |= kHookTriggerStay;
  if (!std::is_same_v<decltype(&T::on_collision_exit), CO>) m |= kHookCollisionExit;
  if (!std::is_same_v<decltype(&T::on_collision_enter), CO>) m |= kHookCollisionEnter;
  if (!std::is_same_v<decltype(&T::on_collision_stay), CO>) m |= kHookCollisionStay;
  return m;
}

template <class T>
constexpr uint8_t overridden_frame_hooks() {
  using F = void (Component::*)();
  uint8_t m = 0;
  if (!std::is_same_v<decltype(&T::update), F>) m |= kStepUpdate;
  if (!std::is_same_v<decltype(&T::late_update), F>) m |= kStepLate;
  if (!std::is_same_v<decltype(&T::on_physics_step), F>) m |= kStepPhysics;
  return m;
}

class Registry {
 public:
  template <class T>
  ClassBuilder<T> add() {
    ClassInfo& info = class_of<T>();
    info.name = T::kTypeName;
    using Base = typename T::Super;
    if constexpr (!std::is_same_v<Base, Component>) {
      info.base = &class_of<Base>();
    } else {
      info.base = nullptr;
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info.factory = [] { return std::unique_ptr<Component>(new T()); };
    }
    info.registered = true;
    info.contact_hooks = overridden_contact_hooks<T>();
    info.frame_hooks = overridden_frame_hooks<T>();
    by_name_[info.name] = &info;
    ClassBuilder<T> b(info);
    if constexpr (HasReflect<T>) T::reflect(b);
    return b;
  }
  const ClassInfo* find(const std::string& name) const;
  std::unique_ptr<Component> create(const std::string& name) const;
  size_t size() const { return by_name_.size(); }
  const std::map<std::string, ClassInfo*>& classes() const { return by_name_; }
  std::string dump_json() const;
  void clear() { by_name_.clear(); }

 private:
  std::map<std::string, ClassInfo*> by_name_;
};

Registry& registry();

}  // namespace eng
