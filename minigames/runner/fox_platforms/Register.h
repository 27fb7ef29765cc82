// The fox platforms game's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_fox_platforms(eng::Registry& r);
