/*
 * Gives the current tick count, either the fixed start plus the frame's real time or the system
 * clock, as chosen by one process-wide flag that starts out fixed.
 */
#include "engine/core/datetime.h"

#include <chrono>

#include "engine/core/frame_info.h"

namespace eng {

static bool g_fixed = true;

void DateTime::use_fixed_clock(bool fixed) { g_fixed = fixed; }

int64_t DateTime::now_ticks() {
  if (g_fixed) {
    return kFixedStartTicks + static_cast<int64_t>(frame_info().real_time * kTicksPerSecond);
  }
  // Unix epoch is 621355968000000000 ticks after 0001-01-01.
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return 621'355'968'000'000'000LL + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

}  // namespace eng
