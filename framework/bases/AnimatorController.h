// A thin wrapper of the animation state machine on its own object.
#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/animator.h"
#include "framework/bases/ObjectBase.h"

namespace Vennrit {

class AnimatorController : public ObjectBase {
  ENG_COMPONENT(AnimatorController, ObjectBase)
 public:
  eng::Handle<eng::Animator> animator;

  void on_create() override { InitAnimator(); }
  virtual void InitAnimator() { animator = eng::Handle<eng::Animator>(object()->get_component<eng::Animator>()); }
  // The argument is ignored on purpose: callers always get the cached machine.
  virtual eng::Animator* GetAnimator(eng::Animator* ignored) {
    (void)ignored;
    return animator.get();
  }
  virtual void SetTrigger(int hashId) {
    if (eng::Animator* a = animator.get()) a->set_trigger(static_cast<uint32_t>(hashId));
  }
  virtual void SetBool(const std::string& AnimKey, bool state) {
    if (eng::Animator* a = animator.get()) a->set_bool(AnimKey, state);
  }
  virtual void SetInt(const std::string& AnimKey, int val) {
    if (eng::Animator* a = animator.get()) a->set_int(AnimKey, val);
  }
  virtual void SetFloat(const std::string& AnimKey, float val) {
    if (eng::Animator* a = animator.get()) a->set_float(AnimKey, val);
  }
};

}  // namespace Vennrit
