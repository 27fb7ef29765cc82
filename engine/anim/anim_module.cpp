/*
 * Registers the animation resource kinds and, in the Animation phase, advances each kind of
 * animated component in a fixed order with one shared time step.
 */
#include "engine/anim/anim_module.h"

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/vector_player.h"
#include "engine/core/resources.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace eng {

namespace {

// Works on a list of handles taken first, since fn may create or destroy components. Each is
// checked again just before its turn, so one disabled or destroyed earlier in the pass is skipped.
template <class T, class F>
void run_all(F&& fn) {
  std::vector<Handle<T>> list;
  for (T* c : world().find_all_cached<T>()) list.emplace_back(c);
  for (auto& h : list) {
    T* c = h.get();
    if (c && c->is_active_and_enabled() && !c->object()->destroy_pending()) fn(*c);
  }
}

}  // namespace

void AnimationModule::register_types(Registry&) {
  resources().register_kind<AnimationClip>();
  resources().register_kind<AnimatorController>();
  resources().register_kind<VectorTimeline>();
  resources().register_kind<SkeletonData>();
}

void AnimationModule::phase(Phase p) {
  if (p != Phase::Animation) return;
  const float dt = Time::dt();
  run_all<Animator>([dt](Animator& a) { a.evaluate(dt); });
  run_all<ClipAnimation>([dt](ClipAnimation& a) { a.evaluate(dt); });
  run_all<VectorAnimationPlayer>([dt](VectorAnimationPlayer& v) { v.advance(dt); });
  run_all<SkeletonAnimation>([dt](SkeletonAnimation& s) { s.playback().advance(dt); });
  run_all<SkeletonGraphic>([dt](SkeletonGraphic& s) { s.playback().advance(dt); });
  // Followers run after both skeleton passes have advanced; routines waiting on this point resume
  // last.
  run_all<BoneFollower>([](BoneFollower& b) { b.follow(); });
  world().routines().run_module_waits(WaitPoint::Animation);
}

}  // namespace eng
