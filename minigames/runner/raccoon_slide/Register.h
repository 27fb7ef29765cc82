// The raccoon slide's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_raccoon_slide_game(eng::Registry& r);
