// A position helper of the memory scenes: every frame its local position = lerp(t0Position,
// t1Position, Shared_MemorySequenceManager.revealTime), unclamped.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class PositionAtReveal_t : public eng::Component {
  ENG_COMPONENT(PositionAtReveal_t, eng::Component)
 public:
  eng::Vec3 t0Position{};
  eng::Vec3 t1Position{};
  void describe(eng::FieldBinder& b) override {
    b.field("t0Position", t0Position);
    b.field("t1Position", t1Position);
  }
  void update() override;
};
