#pragma once

namespace eng {
class Registry;
}

// The sled lanes game (gheen).
void register_sled_lanes_game(eng::Registry& r);
