#pragma once

namespace eng {
class Registry;
}

// The egg and pumpkin catching games' pieces.
void register_eggs_pumpkins_game(eng::Registry& r);
