// The balloon game's classes (lam), for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_balloon_game(eng::Registry& r);
