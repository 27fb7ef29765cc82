#include "minigames/puzzle/cow_mouths/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/cow_mouths/BaaGame1Manager.h"
#include "minigames/puzzle/cow_mouths/ControlCowsAnimationBaaGame1.h"
#include "minigames/puzzle/cow_mouths/CowBaaGame.h"
#include "minigames/puzzle/cow_mouths/Game1ManagerNoun.h"
#include "minigames/puzzle/cow_mouths/SoundManagerBaaGame1.h"
#include "minigames/puzzle/cow_mouths/SpawnlettersBaaCowGame1.h"

void register_cow_mouths_game(eng::Registry& r) {
  r.add<BaaGame1Manager>();
  r.add<ControlCowsAnimationBaaGame1>();
  r.add<CowBaaGame>();
  r.add<SelectCow>();
  r.add<SpawnlettersBaaCowGame1>();
  r.add<SoundManagerBaaGame1>();
  r.add<Game1ManagerNoun>();
}
