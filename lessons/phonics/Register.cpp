/*
 * Registers the manager, the question and its three kinds of piece, so that scene data can create
 * them.
 */
#include "lessons/phonics/Register.h"

#include "engine/scene/registry.h"
#include "lessons/phonics/PhonicsInstance.h"
#include "lessons/phonics/PhonicsItems.h"
#include "lessons/phonics/PhonicsManager.h"

void register_phonics_lesson(eng::Registry& r) {
  r.add<PhonicsManager>();
  r.add<PhonicsInstance>();
  r.add<PhonicsDraggable>();
  r.add<PhonicsDroppable>();
  r.add<PhonicsClickable>();
}
