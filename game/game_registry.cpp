#include "game/game_registry.h"

#include "engine/data/registry.h"
#include "framework/splines/BezierSpline.h"
#include "framework/splines/SplineWalker.h"
#include "framework/utils/Placeholders.h"

void register_game_types(eng::Registry& r) {
  // One line per game component, grouped by subsystem.
  // Framework: utilities and splines.
  r.add<Egnor>();
  r.add<EndlessTree>();
  r.add<FacebookController>();
  r.add<PEDestoryTimed>();
  r.add<UIController>();
  r.add<BezierSpline>();
  r.add<SplineWalker>();
  r.add<SplineDecorator>();
}
