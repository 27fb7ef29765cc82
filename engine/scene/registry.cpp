/*
 * Resolves component class names to their ClassInfo, builds instances through the stored factories
 * and prints the class table as JSON. Method and kinship queries follow the base pointers upwards,
 * so they reach only bases that were linked at registration.
 */
#include "engine/scene/registry.h"

#include <nlohmann/json.hpp>

#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

namespace eng {

const char* arg_kind_name(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
  }
  return "none";
}

// Nearest class first, so a derived method hides a base method of the same name. Returns null when
// no class on the chain lists it.
const MethodInfo* ClassInfo::find_method(const std::string& n) const {
  for (const ClassInfo* c = this; c; c = c->base) {
    auto it = c->methods.find(n);
    if (it != c->methods.end()) return &it->second;
  }
  return nullptr;
}

bool ClassInfo::is_a(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base)
    if (c == &other) return true;
  return false;
}

const ClassInfo* Registry::find(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> Registry::create(const std::string& name) const {
  const ClassInfo* c = find(name);
  // An unknown name and an abstract class, which has no factory, both give null.
  if (!c || !c->factory) return nullptr;
  return c->factory();
}

std::string Registry::dump_json() const {
  using ojson = nlohmann::ordered_json;
  ojson classes = ojson::array();
  for (const auto& [name, info] : by_name_) {  // a std::map: sorted by name
    ojson c;
    c["name"] = name;
    c["base"] = info->base && info->base->registered ? ojson(info->base->name) : ojson();
    ojson fields = ojson::array();
    if (info->factory) {
      // Fields are found by running describe() in write mode on a throwaway default instance; the
      // listing receives them and the JSON written to out is dropped.
      std::unique_ptr<Component> inst = info->factory();
      std::vector<FieldListing> listing;
      nlohmann::json out = nlohmann::json::object();
      LoadContext ctx;
      FieldBinder b(FieldBinder::Mode::Write, nullptr, &out, &ctx);
      b.set_listing(&listing);
      inst->describe(b);
      for (const auto& f : listing) fields.push_back({{"name", f.name}, {"kind", f.kind}, {"default", f.value}});
    }
    c["fields"] = fields;
    std::map<std::string, ArgKind> methods;
    for (const ClassInfo* k = info; k && k->registered; k = k->base)
      for (const auto& [mname, m] : k->methods) methods.emplace(mname, m.kind);
    ojson ms = ojson::array();
    for (const auto& [mname, kind] : methods) {
      ojson args = ojson::array();
      if (kind != ArgKind::None) args.push_back(arg_kind_name(kind));
      ms.push_back({{"name", mname}, {"args", args}});
    }
    c["methods"] = ms;
    classes.push_back(c);
  }
  // Invalid UTF-8 in a name or default is replaced rather than making dump() throw.
  return ojson{{"classes", classes}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Built on first use, so registration code may call it during static initialisation of other
// units.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace eng
