/*
 * Bobs an object around a base captured on the first frame. update rebuilds the position from that
 * base, so no error builds up from frame to frame. The phase comes from the clock, so it runs on
 * while canFloat is false.
 */
#include "minigames/kits/effects/CharacterFloating.h"

#include <cmath>

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"

void CharacterFloating::describe(eng::FieldBinder& b) {
  b.field("amplitude", amplitude);
  b.field("speed", speed);
  b.field("floatingOnX", floatingOnX);
  b.field("floatingOnBothAxises", floatingOnBothAxises);
  b.field("canFloat", canFloat);
  b.field("lastState", lastState);
  b.field("tempVal", tempVal);
  b.field("tempYVal", tempYVal);
  b.field("tempPos", tempPos);
}

void CharacterFloating::on_first_frame() {
  const eng::Vec3 p = transform().local_position();
  tempPos = p;
  if (floatingOnBothAxises) {
    tempVal = p.x;
    tempYVal = p.y;
  } else {
    tempVal = floatingOnX ? p.x : p.y;
  }
}

void CharacterFloating::update() {
  if (!canFloat) return;
  // With amplitude 0.5 and speed 2, at now = 0.785 the sine is about 1, so a base of 3 gives 3.5.
  const float wave = amplitude * std::sin(speed * eng::Time::now());
  if (floatingOnBothAxises) {
    tempPos.x = tempVal + wave;
    tempPos.y = tempYVal + wave;
  } else if (floatingOnX) {
    tempPos.x = tempVal + wave;
  } else {
    tempPos.y = tempVal + wave;
  }
  // Writes all three coordinates, so a local move made elsewhere, z included, is overwritten while
  // canFloat holds.
  transform().set_local_position(tempPos);
}

void CharacterFloating::PauseFloating() {
  canFloat = false;
  const eng::Vec3 p = transform().local_position();
  lastState = {p.x, p.y};
}

void CharacterFloating::ResumeFloating() {
  canFloat = true;
  transform().set_local_position({lastState.x, lastState.y, 0.0f});
}
