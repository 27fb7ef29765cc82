// Registration of the thrown-letter kit's components.
#pragma once

namespace eng {
class Registry;
}

void register_thrown_letters_kit(eng::Registry& r);
