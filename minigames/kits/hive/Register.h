// The hive kit's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_hive_kit(eng::Registry& r);
