/*
 * Registers the component types of both catching games with the engine; a component added to
 * either game needs its own line here.
 */
#include "minigames/puzzle/eggs_pumpkins/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/eggs_pumpkins/CatchChecks.h"
#include "minigames/puzzle/eggs_pumpkins/EggPieces.h"

void register_eggs_pumpkins_game(eng::Registry& r) {
  r.add<CheckEggs>();
  r.add<CheckPumpkin>();
  r.add<DaGame1Ground>();
  r.add<FallingTriggerDaa>();
  r.add<SoundFallingDa>();
  r.add<MiniGame::GiraffeScreenShake>();
}
