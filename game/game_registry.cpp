#include "game/game_registry.h"

#include "engine/data/registry.h"

void register_game_types(eng::Registry& r) {
  (void)r;
  // One line per game component, grouped by subsystem.
}
