// Field binding: one describe(FieldBinder&) per class serves reading scene data and copying live
// objects. A field missing from the data keeps its default; one of the wrong type (or null) keeps
// its default, counts as a bad field and logs a line naming the object path, component and field.
// Reading also notes every key describe() asked for: check_unasked() reports the others as unknown
// fields (with the nearest asked name when one is close), nested records included.
// Load problems are warnings "file: object path: Component.field: message", each (file, object,
// component, field) once per load; our choice: a load logs its first 100 problems, and counts
// and lists the rest without a line each.
//
// Supported field types: bool, int, int64_t, float, double, std::string, Vec2/3/4, Quat (Euler
// degrees or [x,y,z,w]), Color, enums declared with ENG_ENUM (by member name), std::vector of any
// supported type, nested records with a describe(FieldBinder&) member, AnimationCurve, asset
// references std::shared_ptr<T> (T a Resource kind: {"asset": path}), object and component
// references Handle<T> ({"ref": id}), and EventList.
// Other modules add types by specialising FieldIO<T>.
//
// Ids in a file are integers or non-empty strings, opaque and unique in the file; a reference
// ({"ref": id}, "parent": id) names either kind. Our choice: 1 and "1" are different ids.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/curve.h"
#include "engine/core/enum.h"
#include "engine/core/handle.h"
#include "engine/core/json_util.h"
#include "engine/core/math.h"
#include "engine/core/resources.h"
#include "engine/scene/object.h"

namespace eng {

class Object;
class Component;
class Transform;
struct LoadReport;

// An object or component id in a file.
using FileId = std::variant<int64_t, std::string>;
// False unless `j` is an integer or a non-empty string.
bool file_id_of(const nlohmann::json& j, FileId& out);
// As written in the file: 7 or "HUD/Home".
std::string file_id_text(const FileId& id);

struct LoadContext {
  std::map<FileId, Trackable*> ids;               // reading: file id -> object or component
  std::map<const Trackable*, Trackable*> clone_map;  // reading a copy: original -> copy
  std::map<const Trackable*, int64_t> out_ids;     // writing a copy: original -> local id
  LoadReport* report = nullptr;
  std::string file;
  const Object* object = nullptr;  // the object being read or written, named in problems
  std::vector<const Prefab*> open_prefabs;  // the prefabs being built, outermost first
  std::string component_type;
  // The object's path (made only for a problem: a path costs as many steps as the object is deep).
  std::string object_path() const;
};

enum class ProblemKind { UnknownType, BadField, Dangling, UnknownField, BadEvent };
// Counts, lists and logs a load problem once per (file, object, component, field) of the report.
void report_problem(LoadContext* ctx, const std::string& object, const std::string& component,
                    const std::string& field, const std::string& message, ProblemKind kind);

class FieldBinder;

template <class T, class Enable = void>
struct FieldIO;  // read(const json&, T&, FieldBinder&) -> bool ; write(const T&, FieldBinder&) -> json ;
                 // kind() -> std::string (the field kinds of registry.h; "value" when absent)

template <class T>
std::string field_kind() {
  if constexpr (requires { FieldIO<T>::kind(); }) return FieldIO<T>::kind();
  else return "value";
}

// One field as describe() asked for it while writing: name, kind and the value written.
struct FieldListing {
  std::string name;
  std::string kind;
  nlohmann::json value;
};

class FieldBinder {
 public:
  enum class Mode { Read, Write };
  FieldBinder(Mode m, const nlohmann::json* in, nlohmann::json* out, LoadContext* ctx)
      : mode_(m), in_(in), out_(out), ctx_(ctx) {}

  // Writing: also lists each field asked for, first time only, in describe() order.
  void set_listing(std::vector<FieldListing>* l) { listing_ = l; }
  bool reading() const { return mode_ == Mode::Read; }
  bool writing() const { return mode_ == Mode::Write; }
  LoadContext* context() const { return ctx_; }

  template <class T>
  void field(const char* name, T& v) {
    if (mode_ == Mode::Read) {
      if (!in_ || !in_->is_object()) return;
      asked_.insert(name);
      auto it = in_->find(name);
      if (it == in_->end()) return;
      if (it->is_null()) {
        if constexpr (!std::is_same_v<T, std::string> && !std::is_arithmetic_v<T> && !std::is_enum_v<T>) return;
        bad_field(name, "null");
        return;
      }
      T tmp = v;
      current_ = name;
      if (FieldIO<T>::read(*it, tmp, *this)) v = std::move(tmp);
      else bad_field(name, it->type_name());
      current_.clear();
    } else if (out_) {
      nlohmann::json w = FieldIO<T>::write(v, *this);
      if (listing_) list_field(name, field_kind<T>(), w);
      (*out_)[name] = std::move(w);
    }
  }

  void bad_field(const std::string& name, const std::string& got);
  void dangling(const std::string& what);
  // A problem with the field being read (with its nested path).
  void problem(const std::string& message, ProblemKind kind);
  // Reading: reports every key of the input that no field() call asked for.
  void check_unasked();
  // A binder for a nested record of the field being read.
  FieldBinder nested(const nlohmann::json* in) const;
  // The field being read, "outer.inner" inside nested records.
  std::string field_path(const std::string& name) const { return prefix_ + name; }
  // Resolves a reference ({"ref": id}, or a live original while copying).
  Trackable* resolve_ref(const nlohmann::json& j, bool& ok);
  nlohmann::json write_ref(const Trackable* t);

 private:
  Mode mode_;
  const nlohmann::json* in_;
  nlohmann::json* out_;
  LoadContext* ctx_;
  std::vector<FieldListing>* listing_ = nullptr;
  std::set<std::string> asked_;
  std::string prefix_;   // "outer." inside a nested record
  std::string current_;  // the field being read
  void list_field(const char* name, std::string kind, const nlohmann::json& value);
};

// Numbers from a document, range-checked before converting: false when not a number, not whole
// (integers), or outside the target's range.
bool json_to_int(const nlohmann::json& j, int64_t& out);
bool json_to_float(const nlohmann::json& j, float& out);
bool to_uint32(const nlohmann::json& j, uint32_t& out);
bool read_floats(const nlohmann::json& j, float* out, size_t min_n, size_t max_n);

// ---- scalars ----
template <>
struct FieldIO<bool> {
  static bool read(const nlohmann::json& j, bool& v, FieldBinder&) {
    if (j.is_boolean()) { v = j.get<bool>(); return true; }
    if (j.is_number_integer()) { v = j.get<int64_t>() != 0; return true; }
    return false;
  }
  static nlohmann::json write(const bool& v, FieldBinder&) { return v; }
  static std::string kind() { return "bool"; }
};
template <class T>
struct FieldIO<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool read(const nlohmann::json& j, T& v, FieldBinder&) {
    if constexpr (std::is_same_v<T, uint64_t>) {
      if (j.is_number_unsigned()) { v = j.get<uint64_t>(); return true; }
    }
    int64_t n = 0;
    if (!json_to_int(j, n)) return false;
    if constexpr (std::is_signed_v<T>) {
      if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) || n > static_cast<int64_t>(std::numeric_limits<T>::max()))
        return false;
    } else {
      if (n < 0 || static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
    }
    v = static_cast<T>(n);
    return true;
  }
  static nlohmann::json write(const T& v, FieldBinder&) { return v; }
  static std::string kind() { return "int"; }
};
template <class T>
struct FieldIO<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool read(const nlohmann::json& j, T& v, FieldBinder&) {
    if constexpr (std::is_same_v<T, float>) {
      return json_to_float(j, v);
    } else {
      if (!j.is_number()) return false;
      v = static_cast<T>(j.get<double>());
      return true;
    }
  }
  static nlohmann::json write(const T& v, FieldBinder&) { return v; }
  static std::string kind() { return "float"; }
};
template <>
struct FieldIO<std::string> {
  static bool read(const nlohmann::json& j, std::string& v, FieldBinder&) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
  static nlohmann::json write(const std::string& v, FieldBinder&) { return v; }
  static std::string kind() { return "string"; }
};

template <>
struct FieldIO<Vec2> {
  static bool read(const nlohmann::json& j, Vec2& v, FieldBinder&) { return read_floats(j, &v.x, 2, 2); }
  static nlohmann::json write(const Vec2& v, FieldBinder&) { return {v.x, v.y}; }
  static std::string kind() { return "vec2"; }
};
template <>
struct FieldIO<Vec3> {
  static bool read(const nlohmann::json& j, Vec3& v, FieldBinder&) {
    float f[3] = {0, 0, 0};
    if (!read_floats(j, f, 2, 3)) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
  static nlohmann::json write(const Vec3& v, FieldBinder&) { return {v.x, v.y, v.z}; }
  static std::string kind() { return "vec3"; }
};
template <>
struct FieldIO<Vec4> {
  static bool read(const nlohmann::json& j, Vec4& v, FieldBinder&) { return read_floats(j, &v.x, 4, 4); }
  static nlohmann::json write(const Vec4& v, FieldBinder&) { return {v.x, v.y, v.z, v.w}; }
  static std::string kind() { return "vec4"; }
};
template <>
struct FieldIO<Color> {
  static bool read(const nlohmann::json& j, Color& v, FieldBinder&) {
    float f[4] = {1, 1, 1, 1};
    if (!read_floats(j, f, 3, 4)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
  }
  static nlohmann::json write(const Color& v, FieldBinder&) { return {v.r, v.g, v.b, v.a}; }
  static std::string kind() { return "color"; }
};
template <>
struct FieldIO<Quat> {
  static bool read(const nlohmann::json& j, Quat& v, FieldBinder&) {
    float f[4] = {0, 0, 0, 1};
    if (j.is_array() && j.size() == 4) {
      if (!read_floats(j, f, 4, 4)) return false;
      v = Quat{f[0], f[1], f[2], f[3]}.normalized();
      return true;
    }
    if (!read_floats(j, f, 1, 3)) return false;
    v = Quat::euler(f[0], f[1], f[2]);
    return true;
  }
  static nlohmann::json write(const Quat& v, FieldBinder&) { return {v.x, v.y, v.z, v.w}; }
  static std::string kind() { return "quat"; }
};

// ---- enums by member name ----
template <class T>
struct FieldIO<T, std::enable_if_t<std::is_enum_v<T> && NamedEnum<T>>> {
  static bool read(const nlohmann::json& j, T& v, FieldBinder&) {
    if (j.is_string()) {
      auto e = Enum<T>::from_name(j.get<std::string>());
      if (!e) return false;
      v = *e;
      return true;
    }
    int64_t n = 0;
    if (json_to_int(j, n) && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
      v = static_cast<T>(n);
      return true;
    }
    return false;
  }
  static nlohmann::json write(const T& v, FieldBinder&) { return Enum<T>::name(v); }
  static std::string kind() {
    std::string k = "enum:";
    for (const auto& [n, value] : Enum<T>::table().entries()) k += (k.size() > 5 ? "|" : "") + n;
    return k;
  }
};

// ---- arrays ----
template <class T>
struct FieldIO<std::vector<T>> {
  static bool read(const nlohmann::json& j, std::vector<T>& v, FieldBinder& b) {
    if (!j.is_array()) return false;
    std::vector<T> out;
    out.reserve(j.size());
    bool all_ok = true;
    for (const auto& e : j) {
      T item{};
      if (e.is_null()) { out.push_back(std::move(item)); continue; }
      if (!FieldIO<T>::read(e, item, b)) all_ok = false;
      out.push_back(std::move(item));
    }
    v = std::move(out);
    return all_ok;
  }
  static nlohmann::json write(const std::vector<T>& v, FieldBinder& b) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(FieldIO<T>::write(e, b));
    return a;
  }
  static std::string kind() { return "list:" + field_kind<T>(); }
};

// ---- nested records ----
template <class T>
concept Describable = requires(T& t, FieldBinder& b) { t.describe(b); } && !std::is_base_of_v<Component, T>;

template <class T>
struct FieldIO<T, std::enable_if_t<Describable<T>>> {
  static bool read(const nlohmann::json& j, T& v, FieldBinder& b) {
    if (!j.is_object()) return false;
    FieldBinder sub = b.nested(&j);
    v.describe(sub);
    sub.check_unasked();
    return true;
  }
  static nlohmann::json write(const T& v, FieldBinder& b) {
    nlohmann::json o = nlohmann::json::object();
    FieldBinder sub(FieldBinder::Mode::Write, nullptr, &o, b.context());
    const_cast<T&>(v).describe(sub);
    return o;
  }
  static std::string kind() { return "record"; }
};

// ---- curves ----
template <>
struct FieldIO<AnimationCurve> {
  static bool read(const nlohmann::json& j, AnimationCurve& v, FieldBinder& b);
  static nlohmann::json write(const AnimationCurve& v, FieldBinder& b);
  static std::string kind() { return "curve"; }
};

// ---- asset references ----
template <class T>
struct FieldIO<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Resource, T>>> {
  static bool read(const nlohmann::json& j, std::shared_ptr<T>& v, FieldBinder& b) {
    if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) return false;
    v = resources().load<T>(j["asset"].get<std::string>());
    // Left empty; the resources log why.
    if (!v) b.problem(std::string("no ") + T::kKindName + " " + quote_text(j["asset"].get_ref<const std::string&>()), ProblemKind::Dangling);
    return true;
  }
  static nlohmann::json write(const std::shared_ptr<T>& v, FieldBinder&) {
    if (!v) return nullptr;
    return nlohmann::json{{"asset", v->path()}};
  }
  static std::string kind() { return std::string("asset:") + T::kKind; }
};

// ---- object and component references ----
Trackable* ref_to_object(Trackable* t);
Trackable* ref_to_transform(Trackable* t);
template <class T>
T* ref_to_component(Trackable* t) {
  if (auto* c = dynamic_cast<T*>(t)) return c;
  if (auto* o = dynamic_cast<Object*>(t)) return o->get_component<T>();
  if (auto* c = dynamic_cast<Component*>(t)) return c->object()->get_component<T>();
  return nullptr;
}

template <class T>
struct FieldIO<Handle<T>> {
  static bool read(const nlohmann::json& j, Handle<T>& v, FieldBinder& b) {
    bool ok = true;
    Trackable* t = b.resolve_ref(j, ok);
    if (!ok) return false;
    if (!t) { v = Handle<T>(); return true; }
    if constexpr (std::is_same_v<T, Object>) {
      v = Handle<T>(static_cast<T*>(ref_to_object(t)));
    } else if constexpr (std::is_same_v<T, Transform>) {
      v = Handle<T>(static_cast<T*>(ref_to_transform(t)));
    } else {
      T* c = ref_to_component<T>(t);
      if (!c) { b.dangling("reference of the wrong type"); v = Handle<T>(); return true; }
      v = Handle<T>(c);
    }
    return true;
  }
  static nlohmann::json write(const Handle<T>& v, FieldBinder& b) { return b.write_ref(v.get()); }
  static std::string kind() {
    if constexpr (std::is_same_v<T, Object>) return "ref:Object";
    else if constexpr (std::is_same_v<T, Transform>) return "ref:Transform";
    else if constexpr (requires { T::kTypeName; }) return std::string("ref:") + T::kTypeName;
    else return "ref:any";
  }
};

}  // namespace eng
