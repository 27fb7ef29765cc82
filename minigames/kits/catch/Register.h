#pragma once

namespace eng {
class Registry;
}

// The catch kit's classes and its sample-only catch pieces.
void register_catch_kit(eng::Registry& r);
