// A rope template of the rope swing: its end carries the rigid body the monster hangs from.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class Shared_Rope : public eng::Component {
  ENG_COMPONENT(Shared_Rope, eng::Component)
 public:
  eng::Handle<eng::Transform> ropeEnd;
  void describe(eng::FieldBinder& b) override { b.field("ropeEnd", ropeEnd); }
};
