/*
 * Steers a runner by the pointer and plays out its hit and its finish. The functions keep no
 * state: the pointer, target and held flag belong to the caller and come in by reference.
 * SteerAlongRow handles press and release and leaves the movement to a callback, while
 * EaseTowardPointer does one frame of such movement. At the finish DropFlag either runs the rest
 * callback at once or schedules the runner's own stop and lets a flag fall.
 */
#include "minigames/kits/sliding/RunnerFinish.h"

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/utils/CameraUtils.h"
#include "minigames/kits/audio/SoundManager.h"

namespace kits {
void EaseTowardPointer(eng::Transform& runner, float speed, float margin, eng::Vec2& pointer, eng::Vec3& target) {
  using Vennrit::Utils::CameraUtils;
  pointer = eng::Input::get().position();
  const eng::Vec3 at = CameraUtils::GetWorldPositionFromScreenPos({pointer.x, pointer.y, CameraUtils::GetScreenBounds().z});
  const float left = CameraUtils::GetWorldPosition(CameraUtils::GetLeftScreenBound()).x;
  const float right = CameraUtils::GetWorldPosition(CameraUtils::GetRightScreenBound()).x;
  // The margin is in world units: with edges at -5 and 5 and a margin of 1, x must lie strictly
  // between -4 and 4. Otherwise target keeps its last value, though pointer is already updated.
  if (!(at.x > left + margin && at.x < right - margin)) return;
  target = {at.x, at.y, target.z};
  runner.set_position(eng::lerp(runner.position(), target, eng::Time::dt() * speed));
}

void SteerAlongRow(eng::Transform& runner, bool& held, bool may_move, float row_y, const std::function<void()>& follow) {
  const eng::Input& in = eng::Input::get();
  // Read before the may_move test, so held is still right when movement is allowed again. A press
  // and release in the same frame leaves it false.
  if (in.pressed()) held = true;
  if (in.released()) held = false;
  if (!may_move) return;
  if (held) follow();
  // Read after follow, so only the x that follow produced survives; y and z are overwritten.
  const eng::Vec3 p = runner.local_position();
  runner.set_local_position({p.x, row_y, 0.0f});
}

eng::Routine RunnerHitEffect(eng::Handle<eng::ParticleSystem> birds, eng::Handle<eng::ParticleSystem> hit) {
  if (SoundManagerFaaGame1* s = SoundManagerFaaGame1::Ins.get()) {
    s->PlayHitTapGameSound();
    s->PlayPopBubbleGameSound();
    s->PlayincorrectSFX();
  }
  if (eng::ParticleSystem* b = birds.get()) b->play();
  if (eng::ParticleSystem* h = hit.get()) {
    h->object()->set_active(true);
    h->play();
  }
  co_await eng::Seconds{3.0f};
  // Both handles are resolved again, because either system may have been destroyed during the
  // wait.
  if (eng::ParticleSystem* b = birds.get()) b->stop();
  if (eng::ParticleSystem* h = hit.get()) h->stop();
}

void RunnerStopSound(eng::AudioSource* run, const std::shared_ptr<eng::AudioClip>& victory) {
  if (!run) return;
  // Stops first, so that the stop ends the run loop and not the victory clip started on the same
  // source.
  run->stop();
  if (victory) run->play_one_shot(victory, 1.0f);
}

void DropFlag(eng::Component& runner, eng::Object* flag, float scale, float seconds, eng::Ease ease,
              const std::function<void()>& rest) {
  if (!flag) {
    rest();
    return;
  }
  // Scheduled before the copy is made, so the runner is still stopped when instantiate returns
  // null. The runner's class must know a method by this name.
  runner.invoke("stopPlayer", 1.85f);
  const eng::Vec3 at = runner.transform().position();
  eng::Object* copy = eng::world().instantiate(*flag, eng::InstantiateOptions::at({at.x, at.y + 15.0f, at.z}));
  if (!copy) return;
  copy->set_active(true);
  if (scale != 1.0f) copy->transform().set_local_scale(copy->transform().local_scale() * scale);
  // The end point uses the position captured above, so the flag does not follow a runner that
  // moves on. It falls 12.6 units.
  eng::tweens().move(copy->transform(), {at.x, at.y + 2.4f, at.z}, seconds).ease(ease);
}

void RestRunner(eng::Object& runner, eng::Animator* animator, eng::SkeletonAnimation* skeleton, bool inactive_too) {
  if (animator) animator->set_bool("Animation", true);
  if (eng::Collider* c = runner.get_component<eng::Collider>()) c->set_enabled(false);
  if (skeleton) skeleton->set_time_scale(0.0f);
  for (eng::ParticleSystem* ps : runner.get_components_in_children<eng::ParticleSystem>(inactive_too)) ps->stop();
}
}  // namespace kits
