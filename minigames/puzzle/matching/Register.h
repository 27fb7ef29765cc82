/*
 * Declares the matching game's registration call; Registry is only forward-declared.
 */
#pragma once

namespace eng {
class Registry;
}

void register_matching_game(eng::Registry& r);
