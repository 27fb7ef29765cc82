// The render module: sprite and material resource kinds, and the particle simulation, which runs
// once per frame after the late steps on scaled time.
#pragma once

#include "engine/core/module.h"

namespace eng {

class RenderModule : public EngineModule {
 public:
  const char* name() const override { return "render"; }
  void register_types(Registry&) override;
  void init(const ModuleContext&) override;
  void phase(Phase p) override;
};

}  // namespace eng
