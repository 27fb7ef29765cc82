/*
 * Every draw here comes from next_u32, so a seed and the order of calls fix the whole sequence.
 * Adding, dropping or reordering a draw changes all later results.
 */
#include "engine/core/random.h"

#include <cmath>

namespace eng {

void Random::seed(uint64_t s) {
  state_ = 0;
  // The increment must be odd for the generator to reach its full period.
  inc_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
  next_u32();
  state_ += s;
  next_u32();
}

uint32_t Random::next_u32() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const uint32_t rot = static_cast<uint32_t>(old >> 59u);
  // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range_int(int a, int b) {
  if (b <= a) return a;
  // Widened first, since b - a can overflow an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps the draw uniform.
  const uint64_t limit = (0x100000000ULL / span) * span;
  uint64_t r;
  // For a span of 6 the limit is 4294967292; the four draws above it would favour 0 to 3, so they
  // are redrawn.
  do { r = next_u32(); } while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::value() { return value_from_raw24(next_u32() >> 8u); }

float Random::range_float(float a, float b) {
  const float v = a + (b - a) * value();
  return clamp(v, std::min(a, b), std::max(a, b));
}

Vec2 Random::inside_unit_circle() {
  const float ang = value() * 2.0f * kPi;
  // The root spreads points evenly over the area rather than crowding the centre.
  const float r = std::sqrt(value());
  return {std::cos(ang) * r, std::sin(ang) * r};
}

Vec2 Random::on_unit_circle() {
  const float ang = value() * 2.0f * kPi;
  return {std::cos(ang), std::sin(ang)};
}

Random& random() {
  static Random r(1);
  return r;
}

}  // namespace eng
