/*
 * Adds the item bubbles game's controller, items, bubbles and edge marker to a registry.
 */
#include "minigames/puzzle/item_bubbles/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/item_bubbles/ThaaGame2Controller.h"

void register_item_bubbles_game(eng::Registry& r) {
  r.add<ThaaGame2Controller>();
  r.add<ThaaAnimatedItem>();
  r.add<ThaaItem>();
  r.add<ThaaEdgeDetection>();
}
