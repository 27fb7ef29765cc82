// The bee flap game's classes (faa), for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_bee_flap_game(eng::Registry& r);
