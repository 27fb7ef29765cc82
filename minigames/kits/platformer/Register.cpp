/*
 * Adds the platformer kit's component classes to the registry it is given, so that scene data can
 * name them. The file keeps no state and does all its work in one function.
 */
#include "minigames/kits/platformer/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/platformer/PlatformerBirdSpawner.h"
#include "minigames/kits/platformer/Shared_ObstacleObject.h"
#include "minigames/kits/platformer/Shared_Platform.h"
#include "minigames/kits/platformer/Shared_PlatformCameraController.h"
#include "minigames/kits/platformer/Shared_PlatformController.h"
#include "minigames/kits/platformer/Shared_PlatformSpawner.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"
#include "minigames/kits/platformer/Shared_PropSpawner.h"
#include "minigames/kits/platformer/Shared_RandomObjectStreamer.h"
#include "minigames/kits/platformer/Shared_Rope.h"
#include "minigames/kits/platformer/Shared_RopeSwingController.h"
#include "minigames/kits/platformer/Shared_SlicedPlatformSpawner.h"
#include "minigames/kits/platformer/UniCycle_Controller.h"

// A new component of the kit needs its include above and a line here. IObstacleHits has no line
// because it is a plain interface, not a component.
void register_platformer_kit(eng::Registry& r) {
  r.add<PlatformerBirdSpawner>();
  r.add<Shared_ObstacleObject>();
  r.add<Shared_Platform>();
  r.add<Shared_PlatformCameraController>();
  r.add<Shared_PlatformController>();
  // This class has no header of its own: it is declared beside Shared_Platform in
  // Shared_Platform.h.
  r.add<Shared_PlatformProp>();
  r.add<Shared_PlatformSpawner>();
  r.add<Shared_PlatformerGameManager>();
  r.add<Shared_PropSpawner>();
  r.add<Shared_RandomObjectStreamer>();
  r.add<Shared_Rope>();
  r.add<Shared_RopeSwingController>();
  r.add<Shared_SlicedPlatformSpawner>();
  r.add<UniCycle_Controller>();
}
