// Local date-time as a 64-bit tick count (100 ns units since 0001-01-01) and differences in seconds.
// In headless runs nothing reads the wall clock: "now" is a fixed start date plus the real clock.
#pragma once

#include <cstdint>

namespace eng {

struct DateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  // 2026-01-01 00:00:00, the fixed headless start.
  static constexpr int64_t kFixedStartTicks = 639'028'224'000'000'000LL;
  static int64_t now_ticks();
  static double seconds_between(int64_t from_ticks, int64_t to_ticks) {
    return static_cast<double>(to_ticks - from_ticks) / kTicksPerSecond;
  }
  // Headless: fixed start + real clock. Window: the system clock.
  static void use_fixed_clock(bool fixed);
};

}  // namespace eng
