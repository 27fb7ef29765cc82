// What the steered runners (the cow runner's cow, the running sheep) share: following the finger,
// the hit effect, the stop's first steps, the flag it drops and the rest after the flag.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"

namespace eng {
class Animator;
class Component;
class AudioClip;
class AudioSource;
class Object;
class ParticleSystem;
class SkeletonAnimation;
class Transform;
}  // namespace eng

namespace kits {
// One frame of following the pointer held anywhere: `runner` eases toward it by dt x speed (at most
// the whole way), except while the pointer lies within `margin` of the screen's left or right edge.
// `pointer` and `target` receive the pointer's screen and world places (the target keeps its z).
void EaseTowardPointer(eng::Transform& runner, float speed, float margin, eng::Vec2& pointer, eng::Vec3& target);
// One frame of a runner steered along its row: a press anywhere holds it (`held`), a release lets it
// go; while it may move and is held it follows the pointer (`follow`), and it stays at `row_y`.
void SteerAlongRow(eng::Transform& runner, bool& held, bool may_move, float row_y, const std::function<void()>& follow);
// The hit: SoundManagerFaaGame1's hit, pop and wrong sounds, the birds and the hit burst (shown),
// both stopped 3 s later.
eng::Routine RunnerHitEffect(eng::Handle<eng::ParticleSystem> birds, eng::Handle<eng::ParticleSystem> hit);
// The stop's sound: the run loop ends and the victory clip plays once on its source.
void RunnerStopSound(eng::AudioSource* run, const std::shared_ptr<eng::AudioClip>& victory);
// The stop's flag: without a template the runner rests at once (`rest`); otherwise "stopPlayer"
// runs on it 1.85 s later while a shown copy of the template, made 15 above the runner and its
// scale multiplied by `scale`, falls to 2.4 above it over `seconds` with `ease`.
void DropFlag(eng::Component& runner, eng::Object* flag, float scale, float seconds, eng::Ease ease,
              const std::function<void()>& rest);
// At rest: "Animation" on the animator, the runner's collider off, its skeleton frozen and every
// particle system below it stopped (inactive ones too with `inactive_too`).
void RestRunner(eng::Object& runner, eng::Animator* animator, eng::SkeletonAnimation* skeleton, bool inactive_too);
}  // namespace kits
