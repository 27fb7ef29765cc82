/*
 * Declares the registration entry point; a reference needs only the forward-declared Registry.
 */
#pragma once

namespace eng {
class Registry;
}

void register_winged_characters_game(eng::Registry& r);
