// The audio kit's classes (scene sounds, looping music, the start signal), for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_audio_kit(eng::Registry& r);
