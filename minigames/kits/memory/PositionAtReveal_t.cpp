/*
 * Reads the manager's static revealTime, so the position runs past t1Position once that value
 * exceeds 1.
 */
#include "minigames/kits/memory/PositionAtReveal_t.h"

#include "engine/scene/object.h"
#include "minigames/kits/memory/Shared_MemorySequenceManager.h"

void PositionAtReveal_t::update() {
  transform().set_local_position(eng::lerp_unclamped(t0Position, t1Position, Shared_MemorySequenceManager::revealTime));
}
