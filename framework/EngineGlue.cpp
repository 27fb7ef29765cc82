/*
 * Null-tolerant helpers that find the needed component on an object and pass the call on, doing
 * nothing when the object or audio source is null.
 */
#include "framework/EngineGlue.h"

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"

namespace glue {

void SetTrigger(eng::Object* o, const std::string& trigger) {
  if (!o) return;
  if (auto* a = o->get_component<eng::Animator>()) {
    a->set_trigger(trigger);
    return;
  }
  // Both overloads use the same key, so an object without a state machine is reported once in
  // total, whichever of them is called first.
  eng::log().write_once("glue:animator:" + o->path(), eng::LogLevel::warning,
                        "No state machine on " + o->path() + " for trigger " + trigger, o->path());
}

void SetTrigger(eng::Object* o, uint32_t id) {
  if (!o) return;
  if (auto* a = o->get_component<eng::Animator>()) {
    a->set_trigger(id);
    return;
  }
  eng::log().write_once("glue:animator:" + o->path(), eng::LogLevel::warning, "No state machine on " + o->path(), o->path());
}

void PlaySkeleton(eng::Object* o, const std::string& name, bool loop) {
  if (!o) return;
  // A SkeletonGraphic anywhere in the subtree wins over a SkeletonAnimation. With neither, the
  // call does nothing and logs nothing.
  if (auto* g = o->get_component_in_children<eng::SkeletonGraphic>(true)) {
    g->set_animation(0, name, loop);
  } else if (auto* s = o->get_component_in_children<eng::SkeletonAnimation>(true)) {
    s->set_animation(0, name, loop);
  }
}

void StopAndPlay(eng::AudioSource* s) {
  if (!s) return;
  s->stop();
  s->play();
}

bool IsPlaying(eng::AudioSource* s) { return s && s->is_playing(); }

void PlayClip(eng::AudioSource* s, const std::shared_ptr<eng::AudioClip>& clip) {
  // A null clip leaves the source as it was, with its current clip and playback untouched.
  if (!s || !clip) return;
  s->set_clip(clip);
  s->play();
}

}  // namespace glue
