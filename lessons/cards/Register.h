// The flash cards' classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_cards_lesson(eng::Registry& r);
