// Creates copies of a template object at the scene root.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace Vennrit {

class ContentInstantiator : public eng::Component {
  ENG_COMPONENT(ContentInstantiator, eng::Component)
 public:
  eng::Handle<eng::Object> instance;  // the template, set in scene data

  void describe(eng::FieldBinder& b) override { b.field("instance", instance); }
  // The new object, or null when no template is set.
  eng::Object* InstantiateInstances() {
    eng::Object* tmpl = instance.get();
    return tmpl ? eng::world().instantiate(*tmpl) : nullptr;
  }
  void InstantiateInstancesCall() { InstantiateInstances(); }
  static void reflect(eng::ClassBuilder<ContentInstantiator>& b) {
    b.method("InstantiateInstances", &ContentInstantiator::InstantiateInstancesCall);
  }
};

}  // namespace Vennrit
