// The island map's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_menu_lesson(eng::Registry& r);
