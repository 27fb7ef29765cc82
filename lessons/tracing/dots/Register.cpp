/*
 * Enters the eight component classes of DotTracing.h in the caller's registry; a class added to
 * that header needs its own line here.
 */
#include "lessons/tracing/dots/Register.h"

#include "engine/scene/registry.h"
#include "lessons/tracing/dots/DotTracing.h"

void register_tracing_dots_lesson(eng::Registry& r) {
  r.add<LettersCounter>();
  r.add<SymbolController>();
  r.add<TracingPartController>();
  r.add<TexturePartController>();
  r.add<DrawingToolController>();
  r.add<PopupPartsController>();
  r.add<AnimalPartsController>();
  r.add<DrawingController>();
}
