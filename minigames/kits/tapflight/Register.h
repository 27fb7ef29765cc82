#pragma once

namespace eng {
class Registry;
}

// The tap-to-fly family's classes.
void register_tapflight_kit(eng::Registry& r);
