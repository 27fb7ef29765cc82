// The phonics activity's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_phonics_lesson(eng::Registry& r);
