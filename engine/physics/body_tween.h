// The tween property kind of physics: an object's position moved through its rigid body's
// move_position, so the body arrives at the next step with contacts reported. Without a body it
// moves the transform (logged once per object). Use it with tweens().to(object, kBodyPosition, p, 1.0f).
#pragma once

#include "engine/tween/tween.h"

namespace eng {

class Object;

extern const TweenProperty<Object, Vec3> kBodyPosition;

}  // namespace eng
