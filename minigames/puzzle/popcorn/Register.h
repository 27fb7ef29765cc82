/*
 * Declares the one entry point that registers the popcorn game's components.
 */
#pragma once

namespace eng {
class Registry;
}

void register_popcorn_game(eng::Registry& r);
