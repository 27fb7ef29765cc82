// The ballistic formulas of the launcher, in one place.
// - ComputeVelocityToHitTargetAtTime(start, target, g, T), g negative downward: horizontal
//   (dx / T, 0, dz / T) (none when the offset is under 0.00001 long), vertical (dy - g T^2 / 2) / T.
//   A T <= 0 logs the error "ComputeStartVelocity called with invalid timeToTargetPosition" and,
//   our mend, gives the zero vector instead of dividing by it.
// - ComputeSpeedToReachTargetWithElevation(start, target, g, angle, out speed): the launch speed at
//   elevation `angle` (degrees) that reaches the target, v^2 = |g| x^2 / (2 cos^2(angle)
//   (x tan(angle) - y)), x the horizontal distance and y the height difference. Our choice: false
//   (speed 0) when the denominator is <= 0, the target then being out of reach at that angle.
#pragma once

#include "engine/core/math.h"

struct ProjectileHelper {
  static eng::Vec3 ComputeVelocityToHitTargetAtTime(eng::Vec3 startPosition, eng::Vec3 targetPosition,
                                                    float gravity_negative, float timeToTargetPosition);
  static bool ComputeSpeedToReachTargetWithElevation(eng::Vec3 start, eng::Vec3 target, float g, float angle,
                                                     float& speed);
};
