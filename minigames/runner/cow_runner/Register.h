// The cow runner's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_cow_runner_game(eng::Registry& r);
