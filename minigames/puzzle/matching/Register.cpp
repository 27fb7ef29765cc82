/*
 * Adds the matching game's three component types, manager, item controller and letter slot, to the
 * registry passed in.
 */
#include "minigames/puzzle/matching/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/matching/Matching_GameManager.h"
#include "minigames/puzzle/matching/Matching_ItemController.h"
#include "minigames/puzzle/matching/Matching_Letter.h"

void register_matching_game(eng::Registry& r) {
  r.add<Matching_GameManager>();
  r.add<Matching_ItemController>();
  r.add<Matching_Letter>();
}
