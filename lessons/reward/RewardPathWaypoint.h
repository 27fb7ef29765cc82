// A waypoint follower of the reward screen's kit (the star trails use splines instead). Kept as
// the screen's data expects it: the speed drops by 2 at each waypoint reached (3, 1, 0), so after
// the second waypoint it no longer moves.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace eng {
class Object;
}

class RewardPathWaypoint : public eng::Component {
  ENG_COMPONENT(RewardPathWaypoint, eng::Component)
 public:
  std::vector<eng::Vec3> waypoints;
  eng::Handle<eng::Object> follower;
  int waypointIndex = 0;
  float followSpeed = 3;
  bool startFollowing = false;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  eng::Routine MoveInPath(eng::Handle<eng::Object> newFollower, float delay);
  void FollowPath();
};
