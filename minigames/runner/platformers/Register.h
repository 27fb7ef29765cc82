// The platformer letter games' classes (the monster on logs, the cat with wool, the goose's
// goslings), for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_platformers_game(eng::Registry& r);
