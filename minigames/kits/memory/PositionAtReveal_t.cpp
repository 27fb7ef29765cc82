#include "minigames/kits/memory/PositionAtReveal_t.h"

#include "engine/scene/object.h"
#include "minigames/kits/memory/Shared_MemorySequenceManager.h"

void PositionAtReveal_t::update() {
  const float t = Shared_MemorySequenceManager::revealTime;
  transform().set_local_position(t0Position + (t1Position - t0Position) * t);
}
