// The fox platforms game's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_fox_platforms_game(eng::Registry& r);
