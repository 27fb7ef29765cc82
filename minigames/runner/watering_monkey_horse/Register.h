// The watering, monkey and horse slides' classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_watering_monkey_horse_game(eng::Registry& r);
