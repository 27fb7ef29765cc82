// The open and close animation of panels: a slide (local position) or a grow (local scale) between
// the closed and the open value, with its sounds.
#pragma once

#include <functional>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace Vennrit {

class UIScreenAnimator : public eng::Component {
  ENG_COMPONENT(UIScreenAnimator, eng::Component)
 public:
  eng::Vec3 insideScreenVal{};
  eng::Vec3 outsideScreenVal{};
  float animationSpeed = 0.3f;
  std::shared_ptr<eng::AudioClip> slideInSfx;
  std::shared_ptr<eng::AudioClip> slideOutSfx;
  bool preWarmScreen = false;
  bool isScaleAnimation = false;
  bool isAnchoredUI = false;
  bool insideScreen = false;
  bool autoPlay = false;
  float autoPlayDelay = 0.0f;
  eng::Ease ease = eng::Ease::Linear;
  eng::Ease exitEase = eng::Ease::Linear;
  eng::Handle<eng::AudioSource> audioSource;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  // The callback (may be empty) gets false once closed.
  virtual void CloseScreen(std::function<void(bool)> callback);
  // The callback (may be empty) gets true once open.
  virtual void OpenScreen(std::function<void(bool)> callback);
  virtual void OnAnimationCompleted() {}

  static void reflect(eng::ClassBuilder<UIScreenAnimator>& b);

 private:
  eng::Routine AutoPlay();
  void Apply(eng::Vec3 v);
  void PlaySfx(const std::shared_ptr<eng::AudioClip>& clip);
};

}  // namespace Vennrit
