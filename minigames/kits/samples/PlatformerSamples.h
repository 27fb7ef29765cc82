// The registration of the platformer family's sample drivers and prototypes.
#pragma once

namespace eng {
class Registry;
}

void register_platformer_samples(eng::Registry& r);
