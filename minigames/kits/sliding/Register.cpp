/*
 * Adds the sliding kit's component types to the registry it is given, one add call per type.
 */
#include "minigames/kits/sliding/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/sliding/PaticleSoundGroundSwich.h"
#include "minigames/kits/sliding/SecondaryMaanager.h"
#include "minigames/kits/sliding/SlidingAddOns.h"
#include "minigames/kits/sliding/SlidingCameraConroller.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/kits/sliding/SlidingItems.h"
#include "minigames/kits/sliding/SlidingPlatformController.h"
#include "minigames/kits/sliding/SlidingPlayer.h"
#include "minigames/kits/sliding/SlidingRoller.h"

// A new component of the kit needs its own line here and its header above, because add is a
// template over the concrete type. The helpers of RunnerFinish are free functions, not components,
// so they have no entry.
void register_sliding_kit(eng::Registry& r) {
  r.add<SlidingGameManager>();
  r.add<SlidingPlatformController>();
  r.add<SlidingCollectableItem>();
  r.add<SlidingObstacle>();
  r.add<SlidingPlayer>();
  r.add<SlidingCameraConroller>();
  r.add<PaticleSoundGroundSwich>();
  r.add<SlidingRollerManager>();
  r.add<SlidingCharacterDisable>();
  r.add<SecondaryMaanager>();
  r.add<SectionsGenarator>();
  r.add<AutoJump>();
  r.add<CameraFocusObject>();
  r.add<DisableWhenWin>();
  r.add<DisableCollider>();
}
