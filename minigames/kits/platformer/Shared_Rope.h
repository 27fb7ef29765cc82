// A rope template of the rope swing: its end carries the rigid body the monster hangs from.
#pragma once

#include "engine/data/field_binder.h"
#include "engine/scene/component.h"

class Shared_Rope : public eng::Component {
  ENG_COMPONENT(Shared_Rope, eng::Component)
 public:
  eng::Handle<eng::Transform> ropeEnd;
  void describe(eng::FieldBinder& b) override { b.field("ropeEnd", ropeEnd); }
};
