/*
 * Looks classes up by name, follows their base links to answer questions about inheritance, and
 * creates components through the factory a class carries.
 */
#include "engine/data/registry.h"

#include "engine/scene/component.h"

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

// Searches from the class itself up through its bases, so a method on a derived class hides one of
// the same name further up.
const MethodInfo* ClassInfo::find_method(const std::string& n) const {
  for (const ClassInfo* c = this; c; c = c->base) {
    auto it = c->methods.find(n);
    if (it != c->methods.end()) return &it->second;
  }
  return nullptr;
}

// Compares addresses, not names; a class counts as being itself.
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
  // An unknown name and a class without a factory both give null, so callers must test the result.
  if (!c || !c->factory) return nullptr;
  return c->factory();
}

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace eng
