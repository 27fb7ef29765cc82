/*
 * Moves an object through a list of points and destroys it after the last. MoveInPath() sets the
 * follower and, after a delay, the flag that lets update() call FollowPath() each frame.
 */
#include "lessons/reward/RewardPathWaypoint.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

void RewardPathWaypoint::describe(eng::FieldBinder& b) {
  b.field("waypoints", waypoints);
  b.field("follower", follower);
  b.field("waypointIndex", waypointIndex);
  b.field("followSpeed", followSpeed);
  b.field("startFollowing", startFollowing);
}

eng::Routine RewardPathWaypoint::MoveInPath(eng::Handle<eng::Object> newFollower, float delay) {
  follower = newFollower;
  co_await eng::Seconds{delay};
  startFollowing = true;
}

void RewardPathWaypoint::update() {
  if (startFollowing) FollowPath();
}

void RewardPathWaypoint::FollowPath() {
  // An empty list ends here on the first call, which also destroys the follower.
  if (waypointIndex >= static_cast<int>(waypoints.size())) {
    startFollowing = false;
    eng::log_info("Done", path());
    if (eng::Object* f = follower.get())
      if (eng::World* w = eng::World::current()) w->destroy(f);
    return;
  }
  eng::Object* f = follower.get();
  if (!f) return;
  const eng::Vec3 p = f->transform().position();
  const eng::Vec3 to = waypoints[waypointIndex];
  // A share of the remaining distance, not a fixed step: at speed 3 and 0.016 s it is 4.8 %, so
  // the follower slows as it nears the point.
  const float k = eng::Time::dt() * followSpeed;
  f->transform().set_position(p + (to - p) * k);
  const float dx = to.x - p.x, dy = to.y - p.y;
  // Reached means within 0.1 units in x and y, measured before this frame's move; depth is
  // ignored.
  if (dx * dx + dy * dy <= 0.01f) {
    followSpeed = std::clamp(followSpeed - 2.0f, 0.0f, 10.0f);
    ++waypointIndex;
  }
}
