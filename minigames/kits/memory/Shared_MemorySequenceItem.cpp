/*
 * Passes a tap's value to the first manager found in the world; without one, nothing happens.
 */
#include "minigames/kits/memory/Shared_MemorySequenceItem.h"

#include "engine/scene/world.h"
#include "minigames/kits/memory/Shared_MemorySequenceManager.h"

void Shared_MemorySequenceItem::OnClickAction() {
  if (Shared_MemorySequenceManager* m = eng::world().find_first<Shared_MemorySequenceManager>()) m->SelectSequenceItem(value);
}
