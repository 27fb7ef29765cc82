/*
 * Declares the game's registration function, with the registry only forward-declared.
 */
#pragma once

namespace eng {
class Registry;
}

void register_deer_rabbits_game(eng::Registry& r);
