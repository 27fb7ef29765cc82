// The fish family's classes, for the game's registration list.
#pragma once

namespace eng {
class Registry;
}

void register_fish_kit(eng::Registry& r);
