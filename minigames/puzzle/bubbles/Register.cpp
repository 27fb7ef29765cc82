/*
 * Adds the two bubbles components to the registry it is given.
 */
#include "minigames/puzzle/bubbles/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/bubbles/SpawnBubbles.h"

void register_bubbles_game(eng::Registry& r) {
  r.add<SpawnBubbles>();
  r.add<SelectBubble>();
}
