/*
 * Declares the honey game's registration call; Registry is only forward-declared.
 */
#pragma once

namespace eng {
class Registry;
}

void register_honey_pancakes_game(eng::Registry& r);
