/*
 * Keeps no state of its own: the runners lend their pause flag and hit position by reference,
 * KnockBack fills both, and EndKnockBack clears the flag on a later call.
 */
#include "minigames/runner/platformers/RunnerParts.h"

#include <cmath>
#include <cstdint>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace platformers {

bool RayHits(const eng::RigidBody* body, eng::Vec2 dir, float length, int groundLayer) {
  // The layer number goes to the ray as a bit mask, and a null body counts as no hit.
  return body && eng::raycast(body->position(), dir, length, static_cast<uint32_t>(groundLayer)).has_value();
}

void PlayOnce(const eng::Object& self, const std::shared_ptr<eng::AudioClip>& clip) {
  if (!clip) return;
  if (eng::AudioSource* a = self.get_component<eng::AudioSource>()) a->play_one_shot(clip);
}

void KnockBack(eng::RigidBody* body, float runDirectionX, bool& stopForce, eng::Vec2& collidePosition,
               eng::Object* stars) {
  // Without a body the push is not paused, since EndKnockBack could never lift it; the stars still
  // show.
  if (body) {
    collidePosition = body->position();
    stopForce = true;
    body->add_force({-15.0f * runDirectionX, 20.0f}, eng::ForceMode::Impulse);
  }
  if (stars) stars->set_active(true);
}

void EndKnockBack(const eng::RigidBody* body, bool& stopForce, eng::Vec2 collidePosition) {
  if (!stopForce || !body) return;
  if (std::fabs(body->position().x - collidePosition.x) > 8.0f || body->velocity().magnitude() < kRestSpeed)
    stopForce = false;
}

void DebugReload() {
#ifndef NDEBUG
  if (eng::Input::get().key_down("space")) eng::world().load_scene(eng::world().active_scene_name());
#endif
}

}  // namespace platformers
