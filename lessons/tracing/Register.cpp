/*
 * Makes the tracing screen's component classes known to the engine's registry, so that scenes and
 * prefabs can hold them.
 */
#include "lessons/tracing/Register.h"

#include "engine/scene/registry.h"
#include "lessons/tracing/SymbolMainController.h"
#include "lessons/tracing/TracingGuides.h"
#include "lessons/tracing/TracingModels.h"
#include "lessons/tracing/TracingPenController.h"
#include "lessons/tracing/TracingSymbolController.h"
#include "lessons/tracing/TracingSymbolPartController.h"

// A new component used in tracing data needs its line here. SymbolMainController looks up forms,
// the demonstration and the animal's sound inside loaded objects, so those classes belong in the
// list as well.
void register_tracing_lesson(eng::Registry& r) {
  r.add<ColoredModel>();
  r.add<DotsModel>();
  r.add<GuideModel>();
  r.add<MaskModel>();
  r.add<OutlineModel>();
  r.add<TexturesModel>();
  r.add<TracingSymbolController>();
  r.add<PopupElementsController>();
  r.add<TracingSymbolPartController>();
  r.add<TracingDrawCheckerController>();
  r.add<TracingPartIsDrawingCheckController>();
  r.add<TracingPenController>();
  r.add<TracingArrowGuideController>();
  r.add<TracingEffectIndecatorController>();
  r.add<SymbolMainController>();
  r.add<TracingPlayAutomaticSymbolController>();
  r.add<PlayAnimalSoundController>();
  r.add<TracingGameController>();
}
