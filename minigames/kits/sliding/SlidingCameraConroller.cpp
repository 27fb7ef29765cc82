/*
 * Eases its object toward a target transform on each physics step, then limits its height and
 * fixes its depth. The first frame places it at the target and looks up the character as a
 * fallback, and update switches to the goal framing. focus and endFocus change Target and
 * followSpeed, which the next step picks up.
 */
#include "minigames/kits/sliding/SlidingCameraConroller.h"

#include <algorithm>

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/AspectRatioHandler.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/kits/sliding/SlidingPlayer.h"

void SlidingCameraConroller::describe(eng::FieldBinder& b) {
  b.field("followSpeed", followSpeed);
  b.field("followSpeedInEnd", followSpeedInEnd);
  b.field("offSet", offSet);
  b.field("clampCameraY", clampCameraY);
  b.field("minYValue", minYValue);
  b.field("maxYValue", maxYValue);
  b.field("focusPoint", focusPoint);
  b.field("Target", Target);
  b.field("useFixedAspectRatioPosition", useFixedAspectRatioPosition);
  b.field("stopCamera", stopCamera);
  b.field("InFlagCenterMiddlScreen", InFlagCenterMiddlScreen);
  b.field("CenterMiddlScreenXAxis", CenterMiddlScreenXAxis);
}

void SlidingCameraConroller::reflect(eng::ClassBuilder<SlidingCameraConroller>& b) {
  b.method("endFocus", &SlidingCameraConroller::endFocus).method("StopCamera", &SlidingCameraConroller::StopCamera);
}

void SlidingCameraConroller::on_first_frame() {
  if (useFixedAspectRatioPosition) {
    // The offset and both limits move by the same amount, so the height limits keep their relation
    // to the view: with a shift of 2, limits of -1 and 3 become 1 and 5.
    const float zero = AspectRatioHandler::cameraZeroPositionY;
    offSet.y += zero;
    minYValue += zero;
    maxYValue += zero;
  }
  if (eng::Transform* t = Target.get()) transform().set_position(t->position() + offSet);
  if (SlidingPlayer* p = eng::world().find_first<SlidingPlayer>()) backupTarget = eng::Handle<eng::Transform>(&p->transform());
}

void SlidingCameraConroller::update() {
  if (SlidingGameManager::finishedCollecting && InFlagCenterMiddlScreen) {
    // Written again every frame after the goal, so a followSpeed set by focus or endFocus lasts
    // only until the next update.
    offSet.x = CenterMiddlScreenXAxis;
    followSpeed = followSpeedInEnd;
  }
}

void SlidingCameraConroller::on_physics_step() {
  if ((SlidingGameManager::finishedCollecting && SlidingGameManager::forcePlayerStop) || stopCamera) return;
  eng::Transform* t = Target.get();
  if (!t) t = backupTarget.get();
  if (!t) return;
  // The share of the remaining gap covered in one step: 0.02 s at speed 4 gives 0.08. The upper
  // limit of 1 prevents overshooting the goal.
  const float k = std::clamp(eng::Time::step_time() * followSpeed, 0.0f, 1.0f);
  const eng::Vec3 own = transform().position();
  const eng::Vec3 goal = t->position() + offSet;
  eng::Vec3 p{eng::lerp(own.x, goal.x, k), eng::lerp(own.y, goal.y, k), own.z};
  if (!useFixedAspectRatioPosition) p = p + offSet;
  // When the limits cross, minYValue wins: a minimum of 5 and a maximum of 3 give 5.
  if (clampCameraY) p.y = std::max(minYValue, std::min(p.y, maxYValue));  // no fault when the limits cross
  transform().set_position({p.x, p.y, -10.0f});
}

void SlidingCameraConroller::focus(eng::Transform* t) {
  if (finished || !t) return;
  prevTarget = Target;
  prevFollowSpeed = followSpeed;
  if (eng::Transform* f = focusPoint.get()) f->set_position(t->position());
  Target = eng::Handle<eng::Transform>(t);
  followSpeed = 2.0f;
  // Set last, so the first focus after the goal still takes effect and later ones are ignored. It
  // also locks stopCamera, because StopCamera tests the same flag.
  finished = SlidingGameManager::finishedCollecting;
}

void SlidingCameraConroller::endFocus() {
  // Once the character is frozen after the goal, on_physics_step no longer moves the camera, so
  // the target is left alone.
  if (SlidingGameManager::finishedCollecting && SlidingGameManager::forcePlayerStop) return;
  followSpeed = 4.0f;
  Target = backupTarget;
}

void SlidingCameraConroller::StopCamera(bool flag) {
  if (!finished) stopCamera = flag;
}
