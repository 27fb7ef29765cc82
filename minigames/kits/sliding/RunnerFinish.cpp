#include "minigames/kits/sliding/RunnerFinish.h"

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "minigames/kits/audio/SoundManager.h"

namespace kits {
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
  if (eng::ParticleSystem* b = birds.get()) b->stop();
  if (eng::ParticleSystem* h = hit.get()) h->stop();
}

void RunnerStopSound(eng::AudioSource* run, const std::shared_ptr<eng::AudioClip>& victory) {
  if (!run) return;
  run->stop();
  if (victory) run->play_one_shot(victory, 1.0f);
}

void RestRunner(eng::Object& runner, eng::Animator* animator, eng::SkeletonAnimation* skeleton, bool inactive_too) {
  if (animator) animator->set_bool("Animation", true);
  if (eng::Collider* c = runner.get_component<eng::Collider>()) c->set_enabled(false);
  if (skeleton) skeleton->set_time_scale(0.0f);
  for (eng::ParticleSystem* ps : runner.get_components_in_children<eng::ParticleSystem>(inactive_too)) ps->stop();
}
}  // namespace kits
