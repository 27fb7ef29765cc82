/*
 * Declares the frog game's registration call; Registry is only forward-declared.
 */
#pragma once

namespace eng {
class Registry;
}

void register_frog_tongue_game(eng::Registry& r);
