/*
 * Declares the one call that registers the sheep game's components.
 */
#pragma once

namespace eng {
class Registry;
}

void register_sheep_sorting_game(eng::Registry& r);
