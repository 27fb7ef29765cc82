// The comic book's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_comic_lesson(eng::Registry& r);
