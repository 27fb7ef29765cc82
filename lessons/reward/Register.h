// The reward screen's classes (eggs, star trails, the costume avatar), for scene data.
#pragma once

namespace eng {
class Registry;
}

void register_reward_lesson(eng::Registry& r);
