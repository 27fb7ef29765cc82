// Steps frame ranges of a vector animation clip itself, one frame per playFrameEach seconds of
// physics-step time (at most one per step), so the animation follows gameplay rather than the
// player's own clock.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/anim/vector_player.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class Shared_AnimationPlayer : public eng::Component {
  ENG_COMPONENT(Shared_AnimationPlayer, eng::Component)
 public:
  // An inclusive frame range of the timeline.
  struct SubClip {
    uint32_t startFrame = 0;
    uint32_t endFrame = 0;
    void describe(eng::FieldBinder& b) {
      b.field("startFrame", startFrame);
      b.field("endFrame", endFrame);
    }
    bool operator==(const SubClip& o) const { return startFrame == o.startFrame && endFrame == o.endFrame; }
  };

  SubClip clip;
  SubClip nextClip;
  float speed = 1.0f;
  eng::Handle<eng::VectorAnimationPlayer> gaf;
  float playFrameEach = 0.05f;
  float deltaTimeTotal = 0.0f;
  uint32_t frm = 1;
  bool pauseAnimation = false;
  bool hasNext = false;
  std::function<void()> onFinish;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void on_physics_step() override;

  void PlayClip(SubClip c);
  void PlayClipSequence(SubClip c, SubClip next, bool resume);
  void PlayClipSequence(SubClip c, SubClip next, std::function<void()> callBackOnFinish);
  void PlayClipManually(float t, SubClip c);
  void SetFrame(uint32_t f);
  void PauseAnimation() { pauseAnimation = true; }
  void ResumeAnimation() { pauseAnimation = false; }
  bool isPlaying() const { return !pauseAnimation; }
  uint32_t CurrentFrame() const { return frm; }
  SubClip CurrentPlayingClip() const { return clip; }

  static void reflect(eng::ClassBuilder<Shared_AnimationPlayer>& b) {
    b.method("PauseAnimation", &Shared_AnimationPlayer::PauseAnimation)
        .method("ResumeAnimation", &Shared_AnimationPlayer::ResumeAnimation);
  }

 private:
  // A range written backwards (end below start) is the one frame at its start.
  static uint32_t EndOf(const SubClip& c) { return c.endFrame < c.startFrame ? c.startFrame : c.endFrame; }
  void Show(uint32_t f);
  bool show_on_first_frame_ = false;
};
