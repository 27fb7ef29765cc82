// The bee path game's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_bee_path_game(eng::Registry& r);
