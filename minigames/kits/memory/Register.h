// The memory sequence game's classes, for the game's registration list.
#pragma once

namespace eng {
class Registry;
}

void register_memory_kit(eng::Registry& r);
