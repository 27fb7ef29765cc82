#include "engine/app/engine_types.h"

#include "engine/app/diagnostics.h"
#include "engine/data/registry.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace eng {

void register_engine_types(Registry& r) {
  // One line per engine component, grouped by module.
  r.add<Camera>();
  r.add<Renderer>();
  // Diagnostics.
  r.add<InputProbe>();
  r.add<RandomProbe>();
  r.add<FrameReporter>();
}

}  // namespace eng
