#pragma once

namespace eng {
class Registry;
}

// The rope slide's classes (meem).
void register_rope_slide_game(eng::Registry& r);
