#pragma once

namespace eng {
class Registry;
}

// The rope slide's classes (meem).
void register_rope_slide(eng::Registry& r);
