/*
 * Declares the one call that registers the lily pads components.
 */
#pragma once

namespace eng {
class Registry;
}

void register_lily_pads_game(eng::Registry& r);
