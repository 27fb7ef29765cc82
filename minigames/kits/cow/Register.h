// Registration of the cow kit's components.
#pragma once

namespace eng {
class Registry;
}

void register_cow_kit(eng::Registry& r);
