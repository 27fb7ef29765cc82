/*
 * Solves launch velocity from a flight time, or launch speed from an elevation angle. Both
 * functions are stateless and measure horizontal distance in the x-z plane, with y as height.
 */
#include "minigames/kits/sandbox/ProjectileHelper.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"

eng::Vec3 ProjectileHelper::ComputeVelocityToHitTargetAtTime(eng::Vec3 startPosition, eng::Vec3 targetPosition,
                                                             float gravity_negative, float timeToTargetPosition) {
  const float T = timeToTargetPosition;
  // Written as a negated comparison so that NaN is rejected along with zero and negative times.
  if (!(T > 0.0f)) {
    eng::log_error("ComputeStartVelocity called with invalid timeToTargetPosition");
    return {0, 0, 0};
  }
  const eng::Vec3 d = targetPosition - startPosition;
  eng::Vec3 v{0, 0, 0};
  if (std::sqrt(d.x * d.x + d.z * d.z) >= 0.00001f) {
    v.x = d.x / T;
    v.z = d.z / T;
  }
  // Solves dy = v T + g T^2 / 2 for v: a rise of 2 in 1 s with g = -10 needs (2 + 5) / 1 = 7.
  v.y = (d.y - 0.5f * gravity_negative * T * T) / T;
  return v;
}

bool ProjectileHelper::ComputeSpeedToReachTargetWithElevation(eng::Vec3 start, eng::Vec3 target, float g, float angle,
                                                              float& speed) {
  speed = 0.0f;
  const eng::Vec3 d = target - start;
  const float x = std::sqrt(d.x * d.x + d.z * d.z);
  const float y = d.y;
  const float th = angle * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(th);
  const float denom = 2.0f * c * c * (x * std::tan(th) - y);
  // At 45 degrees, with x = 10, y = 0 and g = -10, denom is 10 and the speed is sqrt(10 * 100 /
  // 10) = 10.
  if (!(denom > 0.0f)) return false;
  speed = std::sqrt(std::abs(g) * x * x / denom);
  return true;
}
