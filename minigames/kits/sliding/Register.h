// Registration of the sliding kit's components.
#pragma once

namespace eng {
class Registry;
}

void register_sliding_kit(eng::Registry& r);
