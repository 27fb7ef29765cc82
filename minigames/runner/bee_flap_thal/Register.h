// The bee flap and thal flight games' classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_bee_flap_thal(eng::Registry& r);
