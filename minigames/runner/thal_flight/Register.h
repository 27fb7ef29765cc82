// The thal flight game's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_thal_flight_game(eng::Registry& r);
