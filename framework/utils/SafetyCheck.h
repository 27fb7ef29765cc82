// Null checks of references set in scene data, and a type relation check.
#pragma once

#include <typeinfo>

#include "engine/scene/registry.h"

namespace Vennrit::Utils {

class SafetyCheck {
 public:
  template <class T>
  static bool IsNull(const T* obj) { return obj == nullptr; }
  template <class T>
  static bool IsNotNull(const T* obj) { return obj != nullptr; }
  // True when potentialDescendant is potentialBase or derives from it.
  static bool IsSameOrSubclass(const eng::ClassInfo& potentialBase, const eng::ClassInfo& potentialDescendant) {
    return potentialDescendant.is_a(potentialBase);
  }
};

}  // namespace Vennrit::Utils
