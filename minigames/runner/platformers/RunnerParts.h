// What the monster and the cat runners share: the probe rays, the knock-back and its end, and the
// debugging reload.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/math.h"

namespace eng {
class Object;
class RigidBody;
}  // namespace eng

namespace platformers {

// A ray of `length` from the body's position along `dir` meets something of `groundLayer`.
bool RayHits(const eng::RigidBody* body, eng::Vec2 dir, float length, int groundLayer);

// A one-shot on the object's own audio source (nothing without a clip or a source).
void PlayOnce(const eng::Object& self, const std::shared_ptr<eng::AudioClip>& clip);

// The knock-back of a hit: the push stops (`stopForce`) at `collidePosition`, the body is thrown
// back against its running direction `runDirectionX` (-1 or 1) by an impulse (15, 20), the stars
// show.
void KnockBack(eng::RigidBody* body, float runDirectionX, bool& stopForce, eng::Vec2& collidePosition,
               eng::Object* stars);
// The knock-back ends once the body is more than 8 units (in x) from where it was hit. Our choice
// (a mended fault: a throw that came to rest nearer than that left the runner standing for good):
// it also ends once the thrown body has come to rest (under kRestSpeed).
inline constexpr float kRestSpeed = 0.05f;
void EndKnockBack(const eng::RigidBody* body, bool& stopForce, eng::Vec2 collidePosition);

// Debug builds: the Space key reloads the current scene.
void DebugReload();

}  // namespace platformers
