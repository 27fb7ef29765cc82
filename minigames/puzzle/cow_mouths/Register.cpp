/*
 * Makes the row scheduler, the tap handler and the empty scene component of the cow mouths game
 * known to the registry.
 */
#include "minigames/puzzle/cow_mouths/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/cow_mouths/ControlCowsAnimationBaaGame1.h"
#include "minigames/puzzle/cow_mouths/Game1ManagerNoun.h"
#include "minigames/puzzle/cow_mouths/SelectCow.h"

void register_cow_mouths_game(eng::Registry& r) {
  r.add<ControlCowsAnimationBaaGame1>();
  r.add<SelectCow>();
  r.add<Game1ManagerNoun>();
}
