// The bee flap game's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_bee_flap_thal(eng::Registry& r);
