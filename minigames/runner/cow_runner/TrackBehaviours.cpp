/*
 * Moves, scales and hides the track's objects, each driven by its own update or a delayed call.
 * Directions are worked out as unit vectors, so speed means units per second whatever the distance
 * to the target. The movers join the manager's stop at their first frame, and their handlers end
 * the motion by setting speed to zero, at once or after a delay. The track pieces alone also pause
 * for the instruction.
 */
#include "minigames/runner/cow_runner/TrackBehaviours.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "minigames/runner/cow_runner/GameManagerBaaGame2.h"


namespace {

// Equal points give a zero vector instead of a division by zero, so an object already at its
// target stands still.
eng::Vec3 UnitToward(eng::Vec3 from, eng::Vec3 to) {
  const eng::Vec3 d = to - from;
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return len > 0.0f ? d * (1.0f / len) : eng::Vec3{};
}

}  // namespace

// ---- MoveSectionToDown ----

void MoveSectionToDown::describe(eng::FieldBinder& b) {
  b.field("targetPos", targetPos);
  b.field("speed", speed);
}

void MoveSectionToDown::reflect(eng::ClassBuilder<MoveSectionToDown>& b) {
  // "Stop" is bound because the delayed calls ask for it by name; the two strings must stay the
  // same.
  b.method("Stop", &MoveSectionToDown::Stop).method("HandleOnStopGameChanged", &MoveSectionToDown::HandleOnStopGameChanged);
}

void MoveSectionToDown::on_first_frame() {
  // Fixed once, so the path stays straight. From (0, 10, 0) toward (0, -10, 0) it is (0, -1, 0),
  // and speed 5 moves the piece 5 units down each second.
  Direction = UnitToward(transform().position(), targetPos);
  GameManagerBaaGame2::JoinStop(this, [this](int v) { HandleOnStopGameChanged(v); });
  const float since = GameManagerBaaGame2::SinceStop();
  // A piece whose first frame comes 0.5 s after the stop waits 1.35 s more; one that comes 3 s
  // after it is clamped to a wait of 0.
  if (since >= 0.0f) invoke("Stop", std::max(0.0f, 1.85f - since));
}

void MoveSectionToDown::update() {
  if (GameManagerBaaGame2::TutorialPlays()) return;
  transform().set_position(transform().position() + Direction * (speed * eng::Time::dt()));
}

// ---- ScaleByTime ----

void ScaleByTime::describe(eng::FieldBinder& b) {
  b.field("returnToOriginScale", returnToOriginScale);
  b.field("StartScale", StartScale);
  b.field("EndScale", EndScale);
  b.field("Delay", Delay);
  b.field("speed", speed);
  b.field("IsShiftByTime", IsShiftByTime);
  b.field("targetPos", targetPos);
  b.field("Timer", Timer);
  b.field("ScaleUP", ScaleUP);
}

void ScaleByTime::reflect(eng::ClassBuilder<ScaleByTime>& b) {
  b.method("HandleOnStopGameChanged", &ScaleByTime::HandleOnStopGameChanged);
}

void ScaleByTime::on_first_frame() {
  eng::Vec3 s = transform().local_scale();
  if (returnToOriginScale) {
    // The current scale must be saved as the goal before StartScale overwrites it. It is then read
    // again, so that ScaleUP compares the goal with the new starting height.
    EndScale = {s.x, s.y};
    transform().set_local_scale({StartScale.x, StartScale.y, s.z});
    s = transform().local_scale();
  }
  ScaleUP = EndScale.y >= s.y;
  const eng::Vec3 p = transform().position();
  // Depth is left out on both sides, so a difference in z cannot shorten the drift in x and y.
  const eng::Vec3 d = UnitToward({p.x, p.y, 0.0f}, {targetPos.x, targetPos.y, 0.0f});
  Direction = {d.x, d.y};
  GameManagerBaaGame2::JoinStop(this, [this](int v) { HandleOnStopGameChanged(v); });
}

void ScaleByTime::update() {
  const float dt = eng::Time::dt();
  if (Timer < Delay) {
    Timer += dt;
    return;
  }
  // Speed 10 adds 0.2 to the scale per second, or 0.004 in a frame of 0.02 s.
  const float step = speed / 50.0f * dt;
  const eng::Vec3 s = transform().local_scale();
  // Only the height is tested, yet both axes take the same step, so the width ends where the
  // height's growth leaves it.
  if (ScaleUP && EndScale.y >= s.y) transform().set_local_scale({s.x + step, s.y + step, s.z});
  if (!ScaleUP && EndScale.y <= s.y) transform().set_local_scale({s.x - step, s.y - step, s.z});
  if (IsShiftByTime) {
    const eng::Vec3 p = transform().position();
    transform().set_position({p.x + Direction.x * speed * dt, p.y + Direction.y * speed * dt, p.z});
  }
}

// ---- SlidingCow ----

void SlidingCow::describe(eng::FieldBinder& b) {
  b.field("targetPos1", targetPos1);
  b.field("targetPos2", targetPos2);
  b.field("Delay", Delay);
  b.field("Timer", Timer);
  b.field("speed", speed);
  b.field("MinDistanceForSwitchDirection", MinDistanceForSwitchDirection);
}

void SlidingCow::reflect(eng::ClassBuilder<SlidingCow>& b) {
  b.method("HandleOnStopGameChanged", &SlidingCow::HandleOnStopGameChanged);
}

// Without a target the direction is zero and the cow stays where it is.
void SlidingCow::Face(eng::Transform* target) {
  CurrentTarget = eng::Handle<eng::Transform>(target);
  Direction = target ? UnitToward(transform().position(), target->position()) : eng::Vec3{};
}

void SlidingCow::on_first_frame() {
  Face(targetPos1.get());
  GameManagerBaaGame2::JoinStop(this, [this](int v) { HandleOnStopGameChanged(v); });
}

void SlidingCow::update() {
  const float dt = eng::Time::dt();
  if (Timer < Delay) {
    Timer += dt;
    return;
  }
  if (eng::Transform* target = CurrentTarget.get()) {
    const eng::Vec3 a = transform().local_position(), b = target->local_position();
    // Arrival is measured in local positions while Face aims with world positions, so the cow and
    // its two ends need a common parent for the distance to hold.
    if (std::hypot(a.x - b.x, a.y - b.y) <= MinDistanceForSwitchDirection) {
      Face(target == targetPos1.get() ? targetPos2.get() : targetPos1.get());
      const eng::Vec3 s = transform().local_scale();
      transform().set_local_scale({-s.x, s.y, s.z});
    }
  }
  transform().set_position(transform().position() + Direction * (speed * dt));
}

void SlidingCow::HandleOnStopGameChanged(int) {
  speed = 0.0f;
  object()->set_active(false);
}

// ---- DestroyObjs ----

void DestroyObjs::describe(eng::FieldBinder& b) { b.field("delay", delay); }

void DestroyObjs::reflect(eng::ClassBuilder<DestroyObjs>& b) { b.method("DestroyObj", &DestroyObjs::DestroyObj); }

void DestroyObjs::DestroyObj() { object()->set_active(false); }
