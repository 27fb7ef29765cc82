/*
 * Makes the peacock game's three component classes known to the registry, so scenes can use them.
 */
#include "minigames/puzzle/peacock/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/peacock/LetterSelect_GameManager.h"

void register_peacock_game(eng::Registry& r) {
  r.add<LetterSelect_GameManager>();
  r.add<LetterSelect_PeacockController>();
  r.add<LetterSelect_Letter>();
}
