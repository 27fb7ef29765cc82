// The letter-stream kit's classes, for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_letter_stream_kit(eng::Registry& r);
