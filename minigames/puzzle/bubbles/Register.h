#pragma once

namespace eng {
class Registry;
}

// The bubbles game's spawner and tap answer.
void register_bubbles_game(eng::Registry& r);
