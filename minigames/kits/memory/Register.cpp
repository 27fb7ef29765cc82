/*
 * Adds the memory kit's component classes to the registry it is given: the sequence manager, its
 * items and the glow first, then the shared clip animator ahead of the three animators derived
 * from it, and the remaining helpers.
 */
#include "minigames/kits/memory/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/memory/MemoryItemAnimators.h"
#include "minigames/kits/memory/PositionAtReveal_t.h"
#include "minigames/kits/memory/Shared_MemorySequenceItem.h"
#include "minigames/kits/memory/Shared_MemorySequenceManager.h"
#include "minigames/kits/memory/Shared_OutlineGlow.h"

void register_memory_kit(eng::Registry& r) {
  r.add<Shared_MemorySequenceManager>();
  r.add<Shared_MemorySequenceItem>();
  r.add<Shared_OutlineGlow>();
  r.add<MemoryClipAnimator>();
  r.add<FalconMemoryController>();
  r.add<ButterflyMemoryController>();
  r.add<ChickenMemoryController>();
  r.add<HoneyJarMemoryController>();
  r.add<HoneySpoonMemoryController>();
  r.add<PositionAtReveal_t>();
}
