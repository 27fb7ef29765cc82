// The framework's classes (the hub, its flow, panels and HUD, the bases, GAF clips, splines, text), for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_framework(eng::Registry& r);
