/*
 * Builds the path of the active letter's card set and loads it once, however often
 * InstantiateInstances is called.
 */
#include "lessons/cards/FlashCardsInstantiator.h"

#include "engine/scene/field_binder.h"
#include "lessons/LessonContent.h"

void FlashCardsInstantiator::describe(eng::FieldBinder& b) {
  b.field("tutorial", tutorial);
  b.field("prePath", prePath);
  b.field("postPath", postPath);
}

void FlashCardsInstantiator::InstantiateInstances() {
  if (loaded_) return;
  // Set before the load, so a failed one is not tried again.
  loaded_ = true;
  lessons::LoadLetterResource(transform(), prePath + lessons::LetterFolder(lessons::LessonLetter()) + postPath);
}
