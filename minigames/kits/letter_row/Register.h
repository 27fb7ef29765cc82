// Registration of the letter row kit's components.
#pragma once

namespace eng {
class Registry;
}

void register_letter_row_kit(eng::Registry& r);
