// Press feedback of buttons and tappable world items: a quick squash, a springy return, the press
// sound, and the bound callback once the press has played out.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "engine/tween/ease.h"

namespace eng {
class AudioClip;
}

namespace Vennrit {

class UIButtonAnimator : public eng::Component {
  ENG_COMPONENT(UIButtonAnimator, eng::Component)
 public:
  eng::Vec3 startVal{0.8f, 0.8f, 0.8f};
  eng::Vec3 finalVal{1, 1, 1};
  bool isScaleAnimation = true;
  bool prewarm = true;
  float animationSpeed = 0.4f;
  eng::Ease ease = eng::Ease::InOutBack;
  eng::EventList callBackFn;
  eng::EventList onStartFn;
  std::shared_ptr<eng::AudioClip> audioClip;
  bool isAnimating = false;
  // Scene settings kept for the data; the press does not use them.
  bool autoPlay = false;
  float autoPlayDelay = 0.0f;
  bool isAnchoredUI = false;

  void describe(eng::FieldBinder& b) override;
  void on_enable() override;
  virtual void OnClick();
  virtual eng::Routine OnClickProcess(float timer);
  // Makes the object's 2D collider tappable or not.
  void SetClickState(bool clickState);
  static void reflect(eng::ClassBuilder<UIButtonAnimator>& b) {
    b.method("OnClick", &UIButtonAnimator::OnClick).method("SetClickState", &UIButtonAnimator::SetClickState);
  }

 private:
  void TweenTo(eng::Vec3 value, float duration, eng::Ease e, bool then_return);
};

}  // namespace Vennrit
