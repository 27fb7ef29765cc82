// The common root of the framework's components: enable and disable their own object.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "framework/utils/SafetyCheck.h"

namespace Vennrit {

class ObjectBase : public eng::Component {
  ENG_COMPONENT(ObjectBase, eng::Component)
 public:
  virtual void DisableItem() { object()->set_active(false); }
  virtual void EnableItem() { object()->set_active(true); }
  static bool IsSameOrSubclass(const eng::ClassInfo& a, const eng::ClassInfo& b) {
    return Utils::SafetyCheck::IsSameOrSubclass(a, b);
  }
  static void reflect(eng::ClassBuilder<ObjectBase>& b) {
    b.method("DisableItem", &ObjectBase::DisableItem).method("EnableItem", &ObjectBase::EnableItem);
  }
};

}  // namespace Vennrit
