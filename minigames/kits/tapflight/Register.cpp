/*
 * Adds the eleven components of the tap-to-fly family to the engine's registry in one call; the
 * LetterStream base is left out of the list, since it is abstract and cannot be instantiated.
 */
#include "minigames/kits/tapflight/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/tapflight/FlightCatch.h"
#include "minigames/kits/tapflight/Game1ManagerFaa.h"
#include "minigames/kits/tapflight/SpawnLetters.h"
#include "minigames/kits/tapflight/TapContrroller.h"
#include "minigames/kits/tapflight/WinStars.h"

void register_tapflight_kit(eng::Registry& r) {
  r.add<Game1ManagerFaa>();
  r.add<TapContrroller>();
  r.add<SpawnLetters>();
  r.add<SpawnletterGame2>();
  r.add<SpawnFlowers>();
  r.add<SpawnStarsForWin>();
  r.add<StarsObj>();
  r.add<SelectLetter>();
  r.add<HitObstacle>();
  r.add<Shake>();
  r.add<SelectFlower>();
}
