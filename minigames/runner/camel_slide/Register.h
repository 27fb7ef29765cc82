// The camel slide's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_camel_slide_game(eng::Registry& r);
