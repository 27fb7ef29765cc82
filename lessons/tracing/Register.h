// The tracing screen's classes (forms, strokes, pen, guides), for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_tracing_lesson(eng::Registry& r);
