// The game's explicit component registration list.
#pragma once

namespace eng {
class Registry;
}

void register_game_types(eng::Registry& r);
