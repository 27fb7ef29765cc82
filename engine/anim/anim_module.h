// The Animation phase: state machines, then simple clips, then vector players, then skeletal
// players (world, then UI), then bone followers; each kind in hierarchy order, over a snapshot taken
// at the phase start. Only enabled components on active objects that are not destroy-pending run;
// one destroyed during the phase is skipped from then on. Animation events fire here.
// Resource kinds: anim (clips), animator (state machines), vector (timelines), skeleton.
#pragma once

#include "engine/core/module.h"

namespace eng {

class AnimationModule : public EngineModule {
 public:
  const char* name() const override { return "animation"; }
  void register_types(Registry& r) override;
  void phase(Phase p) override;
};

}  // namespace eng
