// The effects kit's classes (answer marks, particles, small shared behaviours), for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_effects_kit(eng::Registry& r);
