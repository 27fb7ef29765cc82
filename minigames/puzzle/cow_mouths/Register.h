/*
 * Declares the cow mouths game's registration, forward-declaring the registry it takes.
 */
#pragma once

namespace eng {
class Registry;
}

void register_cow_mouths_game(eng::Registry& r);
