// The dot-collecting tracing's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_tracing_dots_lesson(eng::Registry& r);
