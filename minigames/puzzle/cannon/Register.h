/*
 * Declares the cannon game's registration, forward-declaring the registry it takes by reference.
 */
#pragma once

namespace eng {
class Registry;
}

void register_cannon_game(eng::Registry& r);
