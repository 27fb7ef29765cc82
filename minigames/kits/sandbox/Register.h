// The projectile sandbox kit's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_sandbox_kit(eng::Registry& r);
