// The arrow that leads a stroke from checkpoint to checkpoint (with rising and falling step sounds)
// and the effect indicator that hops over the stroke's bouncing dots.
// - Enabled: the arrow (first sprite renderer of the guide's object and children) records its world
//   position and local scale and shrinks to zero; the arrow guide adds an audio source when missing
//   and sets its volume to 0.65.
// - Moves: 0.1 s world moves with the id "indicator"; a newer move does not stop an older one, the
//   newer one is updated last and wins.
// - Steps walk the clip list up and down: from index 0 going up, four clips play 1, 2, 3, 2, 1, 0, 1...
#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class AudioClip;
class AudioSource;
class Object;
}  // namespace eng

// What the arrow and the indicator share: the arrow object, its moves, growing and shrinking.
class TracingGuideBase : public eng::Component {
  ENG_COMPONENT(TracingGuideBase, eng::Component)
 public:
  eng::Vec3 newPosition{};
  eng::Handle<eng::Object> arrow;
  eng::Vec3 arrowDefPosition{};
  eng::Vec3 arrowDefScale{1, 1, 1};

  void on_enable() override;
  // Grows the arrow to its recorded scale (0.35 s, out-back).
  void showArraw();
  // Shrinks it to zero in 0.23 s, in-back, after 0.35 s.
  void hideArrow();
  void hideArrowImediate();
  void moveTowardPoint();
  void moveToPoint(eng::Vec3 p);
  void rotateTowardPoint();
};

class TracingArrowGuideController : public TracingGuideBase {
  ENG_COMPONENT(TracingArrowGuideController, TracingGuideBase)
 public:
  static constexpr float kStepVolume = 0.65f;
  std::vector<std::shared_ptr<eng::AudioClip>> listindecatorStepsSfx;
  int indecatorStepSfxIndex = 0;
  eng::Handle<eng::AudioSource> sfxAudioSource;
  bool isIncrease = true;

  void describe(eng::FieldBinder& b) override;
  void on_enable() override;
  void showArraw(eng::Vec3 p);
  void moveToPoint(eng::Vec3 p);
  void playIndecatorStepSfx();
  void playDotSfx() { playIndecatorStepSfx(); }
  using TracingGuideBase::showArraw;
};

class TracingEffectIndecatorController : public TracingGuideBase {
  ENG_COMPONENT(TracingEffectIndecatorController, TracingGuideBase)
 public:
  // Moves to the first dot and grows there.
  void showArraw(eng::Vec3 firstDotPosition);
  using TracingGuideBase::showArraw;
};
