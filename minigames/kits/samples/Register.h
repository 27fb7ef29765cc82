// The registration of the kit samples' host and drivers (used only by the "Kit_" sample scenes).
#pragma once

namespace eng {
class Registry;
}

void register_kit_samples(eng::Registry& r);
