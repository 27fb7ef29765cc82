// The platformer kit's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_platformer_kit(eng::Registry& r);
