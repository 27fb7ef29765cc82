/*
 * Defines how a tween reads and writes an object's position, choosing between rigid body and
 * transform on each write. With a body only x and y are passed on; the fallback also sets z.
 */
#include "engine/physics/body_tween.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"

namespace eng {

const TweenProperty<Object, Vec3> kBodyPosition{
    [](Object& o) { return o.transform().position(); },
    [](Object& o, Vec3 p) {
      if (RigidBody* rb = o.get_component<RigidBody>()) {
        rb->move_position(p.xy());
        return;
      }
      log_warning_once("tween.nobody." + std::to_string(o.slot_index()),
                       "Body tween on an object without a rigid body moves its transform", o.path());
      o.transform().set_position(p);
    }};

}  // namespace eng
