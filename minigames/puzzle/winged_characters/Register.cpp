/*
 * Makes the game's four component types known to the registry, the manager and the row as well as
 * the character parts.
 */
#include "minigames/puzzle/winged_characters/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/winged_characters/CharacterGAF.h"
#include "minigames/puzzle/winged_characters/ControlGAFAnimation.h"
#include "minigames/puzzle/winged_characters/GameManagerSaadGame1.h"

void register_winged_characters_game(eng::Registry& r) {
  r.add<GameManagerSaadGame1>();
  r.add<ControlGAFAnimation>();
  r.add<CharacterGAF>();
  r.add<SelectCharacter>();
}
