// What every module may read of the current frame without knowing the loop: the frame number,
// game seconds and real seconds. Written by the frame loop only.
#pragma once

#include <cstdint>

namespace eng {

struct FrameInfo {
  int64_t frame = 0;
  double game_time = 0.0;
  double real_time = 0.0;
};

FrameInfo& frame_info();

}  // namespace eng
