// The game's registration: every module's classes (framework, lessons, kits and games).
#pragma once

namespace eng {
class Registry;
}

void register_game_types(eng::Registry& r);
