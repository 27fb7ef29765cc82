// A spawn point of the fish family: IsRight marks a point beyond the right screen edge, whose
// letters swim left.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class FishSpawnDirection : public eng::Component {
  ENG_COMPONENT(FishSpawnDirection, eng::Component)
 public:
  bool IsRight = false;
  void describe(eng::FieldBinder& b) override { b.field("IsRight", IsRight); }
};
