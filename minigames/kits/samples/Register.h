// The registration of the kit samples' host, drivers and prototypes (used only by the "Kit_" sample
// scenes).
#pragma once

namespace eng {
class Registry;
}

void register_samples_kit(eng::Registry& r);
