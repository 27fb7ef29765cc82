/*
 * Declares the cow feeding game's registration, forward-declaring the registry it takes.
 */
#pragma once

namespace eng {
class Registry;
}

void register_cow_feeding_game(eng::Registry& r);
