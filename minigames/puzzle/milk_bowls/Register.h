/*
 * Declares the milk bowls registration call; Registry is only forward-declared.
 */
#pragma once

namespace eng {
class Registry;
}

void register_milk_bowls_game(eng::Registry& r);
