/*
 * Adds the jump collecting game's components to the registry: the manager, the letters and the
 * obstacle, then the shared jumper before the rabbit and the monster derived from it; a new
 * component class needs its own line here.
 */
#include "minigames/runner/jump_collecting/Register.h"

#include "engine/scene/registry.h"
#include "minigames/runner/jump_collecting/JumpCollecting_GameManager.h"
#include "minigames/runner/jump_collecting/JumpCollecting_Jumpers.h"
#include "minigames/runner/jump_collecting/JumpCollecting_LetterManager.h"
#include "minigames/runner/jump_collecting/JumpCollecting_PickableLetter.h"

void register_jump_collecting_game(eng::Registry& r) {
  r.add<JumpCollecting_GameManager>();
  r.add<JumpCollecting_LetterManager>();
  r.add<JumpCollecting_PickableLetter>();
  r.add<JumpCollecting_Obstacle>();
  r.add<JumpCollectingJumper>();
  r.add<JumpCollecting_RabbitController>();
  r.add<JumpCollecting_MonsterController>();
}
