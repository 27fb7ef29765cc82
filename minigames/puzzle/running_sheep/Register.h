/*
 * Declares the call that registers the running sheep game's components.
 */
#pragma once

namespace eng {
class Registry;
}

void register_running_sheep_game(eng::Registry& r);
