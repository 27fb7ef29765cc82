// What the belt-and-drip games share: a holder the child drags sideways, drops whose particles are
// freed into a pool and pushed down, and a belt of rollers carrying containers to the left.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class Object;
class Prefab;
class Transform;
}  // namespace eng

namespace drip_belt {

// One frame of the held holder easing toward the pointer's x (kept on the screen), at its own height.
void FollowPointer(eng::Transform* holder);
// Builds one drop at `at`, frees every particle body of it into `pool` and pushes each down by `force`.
void SpawnDrop(const eng::Prefab& drop, eng::Transform* pool, eng::Vec2 at, float force);
// One frame of the belt: the rollers turn and the container moves left, both by the speed factor.
void TurnRollers(const std::vector<eng::Handle<eng::Transform>>& rollers, float speed);
void Slide(eng::Object* container, float speed);
// Lays out a batch of n items (clamped to 1..5) on the container's slots, one of them the right one
// at random: one item on slot 0; two on slot 0 and, by chance, slot 1 or 2; more on slots 0..n-1.
// A missing slot is logged once (under `what`) and skipped.
void FillBatch(eng::Object& container, int n, const std::function<void(eng::Transform*, bool)>& place,
               const std::string& what);

}  // namespace drip_belt
