/*
 * Declares the dog bones registration function, with the registry forward-declared.
 */
#pragma once

namespace eng {
class Registry;
}

void register_dog_bones_game(eng::Registry& r);
