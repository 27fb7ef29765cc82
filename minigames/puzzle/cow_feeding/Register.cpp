/*
 * Makes the cow feeding game's controller, cow, food and animation types known to the scene
 * registry.
 */
#include "minigames/puzzle/cow_feeding/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/cow_feeding/CowFeeding.h"

void register_cow_feeding_game(eng::Registry& r) {
  r.add<BaaGameController>();
  r.add<CowController>();
  r.add<FoodItem>();
  r.add<GAFAnimationGame>();
}
