// The jump collecting game's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_jump_collecting_game(eng::Registry& r);
