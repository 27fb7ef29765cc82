/*
 * Moves the camera after its target and scrolls a two-section background against the camera's
 * height. The camera closes part of the gap each frame, while the parallax turns the change in
 * camera height since its last update into a container shift. Sections take turns leaping upward,
 * which keeps the background going during a long climb.
 */
#include "minigames/runner/fox_platforms/VerticalJumping_CameraController.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "framework/AspectRatioHandler.h"

void VerticalJumping_CameraController::describe(eng::FieldBinder& b) {
  b.field("target", target);
  b.field("followSpeed", followSpeed);
  b.field("keepCenter", keepCenter);
  b.field("offSet", offSet);
  b.field("objectsToFixUponRatioFix", objectsToFixUponRatioFix);
}

void VerticalJumping_CameraController::update() {
  eng::Transform* t = target.get();
  if (!t) return;
  const eng::Vec3 own = transform().position();
  // A step of 0.02 with followSpeed 5 closes a tenth of the gap: 10 units away, the camera moves 1
  // unit.
  const eng::Vec3 p = eng::lerp(own, t->position() + offSet, eng::Time::step_time() * followSpeed);
  transform().set_position({keepCenter ? offSet.x : p.x, p.y, own.z});
}

void VerticalJumping_CameraController::UpdateOffset() {
  const float dy = AspectRatioHandler::cameraZeroPositionY;
  // The shift is added to the current offset, so each call moves the camera's aim and the listed
  // objects again.
  offSet.y += dy;
  for (const auto& h : objectsToFixUponRatioFix) {
    eng::Transform* t = h.get();
    if (!t) continue;
    const eng::Vec3 p = t->position();
    t->set_position({p.x, p.y - dy, 0.0f});
  }
}

void VerticalParallax::describe(eng::FieldBinder& b) {
  b.field("strength", strength);
  b.field("container", container);
  b.field("Section1", Section1);
  b.field("Section2", Section2);
  b.field("SectionSize", SectionSize);
  b.field("shiftDistance", shiftDistance);
  b.field("prevAmount", prevAmount);
  b.field("prevShift", prevShift);
  b.field("moveSection2", moveSection2);
}

void VerticalParallax::on_first_frame() {
  if (eng::Camera* c = eng::Camera::main()) movingTarget = eng::Handle<eng::Transform>(&c->transform());
}

void VerticalParallax::update() {
  eng::Transform* cam = movingTarget.get();
  if (!cam) return;
  const float camY = cam->position().y;
  const eng::Vec3 own = transform().position();
  transform().set_position({own.x, camY, own.z});
  eng::Transform* box = container.get();
  if (!box) return;
  eng::Vec3 local = box->local_position();
  // When the camera climbs from 4 to 5 at strength 0.5, the container drops by 0.5 and so seems to
  // move more slowly.
  local.y += (prevAmount - camY) * strength;
  box->set_local_position(local);
  prevAmount = camY;
  const float shifted = std::fabs(local.y);
  if (shiftDistance > 0.0f && shifted - prevShift >= shiftDistance) {
    eng::Transform* section = moveSection2 ? Section2.get() : Section1.get();
    if (section) {
      eng::Vec3 sp = section->local_position();
      // Twice the section size carries a section past the other one when the two are stacked end
      // to end.
      sp.y += 2.0f * SectionSize;
      section->set_local_position(sp);
    }
    moveSection2 = !moveSection2;
    // Keeps the distance actually reached: with shiftDistance 10, a leap at 10.3 puts the next one
    // at 20.3.
    prevShift = shifted;
  }
}
