/*
 * Declares the function that registers the lemon squeeze game's component types.
 */
#pragma once

namespace eng {
class Registry;
}

void register_lemon_squeeze_game(eng::Registry& r);
