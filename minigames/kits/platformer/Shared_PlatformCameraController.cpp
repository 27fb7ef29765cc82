/*
 * Moves the camera after its target from one of two callbacks. useUpdate selects the frame or the
 * physics step and the other callback then does nothing, so the two never both move the camera
 * under one setting; Follow does the work for both.
 */
#include "minigames/kits/platformer/Shared_PlatformCameraController.h"

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "framework/AspectRatioHandler.h"

void Shared_PlatformCameraController::describe(eng::FieldBinder& b) {
  b.field("followSpeed", followSpeed);
  b.field("offSet", offSet);
  b.field("target", target);
  b.field("useUpdate", useUpdate);
  b.field("ignoreX", ignoreX);
  b.field("ignoreY", ignoreY);
  b.field("useFixedAspectRatioPosition", useFixedAspectRatioPosition);
  b.field("stop", stop);
}

void Shared_PlatformCameraController::on_first_frame() {
  // This changes offSet itself, so it must run once only: a second run would add the height again.
  if (useFixedAspectRatioPosition) offSet.y += AspectRatioHandler::cameraZeroPositionY;
}

void Shared_PlatformCameraController::update() {
  if (useUpdate) Follow(true);
}

void Shared_PlatformCameraController::on_physics_step() {
  if (!useUpdate) Follow(false);
}

void Shared_PlatformCameraController::Follow(bool addOffsetTwice) {
  eng::Transform* t = target.get();
  if (stop || !t) return;
  // With a step of 0.02 s and followSpeed 4, k is 0.08, so a goal 10 units away brings a move of
  // 0.8.
  const float k = eng::Time::step_time() * followSpeed;
  const eng::Vec3 own = transform().position();
  const eng::Vec3 goal = t->position() + offSet;
  eng::Vec3 p{eng::lerp(own.x, goal.x, k), eng::lerp(own.y, goal.y, k), own.z};
  if (addOffsetTwice) p = p + offSet;
  transform().set_position({ignoreX ? own.x : p.x, ignoreY ? own.y : p.y, -10.0f});
}
