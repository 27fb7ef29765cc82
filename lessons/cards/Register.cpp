/*
 * Adds the three flash card component classes to the registry, which makes them available to scene
 * data.
 */
#include "lessons/cards/Register.h"

#include "engine/scene/registry.h"
#include "lessons/cards/FlashCardItem.h"
#include "lessons/cards/FlashCardsController.h"
#include "lessons/cards/FlashCardsInstantiator.h"

void register_cards_lesson(eng::Registry& r) {
  r.add<FlashCardsInstantiator>();
  r.add<FlashCardsController>();
  r.add<FlashCardItem>();
}
