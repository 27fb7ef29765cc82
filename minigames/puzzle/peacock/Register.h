// The peacock game's classes (waw, ta), for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_peacock_game(eng::Registry& r);
