// The one seedable random service every draw goes through, so runs repeat exactly.
//
// Our choice: PCG32 (XSH RR), the same sequence on every machine.
// - range_int(a, b) is uniform in [a, b) and returns a when b <= a.
// - range_float(a, b) is uniform in [a, b], both ends included.
// - value() is a 24-bit draw divided by 2^24 - 1, so both 0 and 1 occur.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { this->seed(seed); }
  void seed(uint64_t s);
  uint32_t next_u32();
  int range_int(int a, int b);
  float range_float(float a, float b);
  float value();
  Vec2 inside_unit_circle();
  Vec2 on_unit_circle();
  // Test hook: the next raw 24-bit draws come from here instead of the generator.
  static float value_from_raw24(uint32_t raw24) { return static_cast<float>(raw24) / 16777215.0f; }

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

// The process-wide generator (seeded by the harness, default 1).
Random& random();

}  // namespace eng
