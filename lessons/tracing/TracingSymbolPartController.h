// One stroke of a tracing form: a chain of checkpoints of which only the next can be reached; each
// reached checkpoint shows its ink inside the letter's mask and the arrow moves on, and the last one
// reports to the form. Bouncing dots and an effect indicator mark the stroke while it is active.
// - Activation (0.3 s after setPartActiveAfterDelay(true)): the drawing check is added, the arrow
//   grows and moves to checkpoint 0, whose collider alone is on; the line takes lineWidth; the jewel
//   shows; the dots start their waves.
// - Dot waves: dot j's 0.1 s tween (2 loops, yoyo, id "dotsEffect") starts at j x 0.05 s, shows
//   activeDot and calls the indicator there; on its end defaultDot; the next wave is the delayed call
//   "bounceDots" 0.7 s after the last dot's end. A single dot pulses (0.3 s after 0.3 s) endlessly.
// - Self-tracing: one checkpoint per 0.02 s through the form's pen.
// - Our choice: every reached checkpoint adds its position (in the line's space) to the line, so the
//   line never runs to the origin. A stroke without checkpoints logs once and completes at once.
// - Our choice: the drawing check reads the press in the update phase and the pen tests checkpoints
//   in the late phase, so the press frame already draws.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace eng {
class BoxCollider;
class LineRenderer;
class Object;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace eng

class TracingArrowGuideController;
class TracingEffectIndecatorController;
class TracingPartIsDrawingCheckController;
class TracingPenController;
class TracingSymbolPartController;

// A checkpoint of a stroke: its ink sprite and its box collider (the hit tolerance).
class TracingDrawCheckerController : public eng::Component {
  ENG_COMPONENT(TracingDrawCheckerController, eng::Component)
 public:
  bool isDisabled = false;
  int index = 0;
  eng::Handle<TracingSymbolPartController> tracingPartController;
  eng::Handle<TracingPartIsDrawingCheckController> IsDrawingCheckController;
  eng::Color c{1, 1, 1, 1};
  eng::Handle<eng::SpriteRenderer> sp;
  bool isParticleAdded = false;

  void on_first_frame() override;
  void setParams(int index_, TracingSymbolPartController* tracingPartController_, eng::Color symbolColor);
  void setIsDisabled(bool isDisabled_);
  void setIsDrawingChecker(TracingPartIsDrawingCheckController* c_) { IsDrawingCheckController = eng::handle_of(c_); }
  // Reached by the finger: ignored while disabled or when the finger is not drawing.
  void onCollision();
  // Reached by the self-tracing: the reveal without the two tests.
  void onDrawAutomaticCollision();
  int getDotIndex() const { return index; }
  bool getIsDisabled() const { return isDisabled; }
  bool getIsParticleAdded() const { return isParticleAdded; }
  void setIsParticleAdded(bool isAdded) { isParticleAdded = isAdded; }

 private:
  void reveal();
};

// Added to the active stroke: whether the finger went down while the stroke was active.
class TracingPartIsDrawingCheckController : public eng::Component {
  ENG_COMPONENT(TracingPartIsDrawingCheckController, eng::Component)
 public:
  bool isDrawing = false;
  eng::Handle<TracingSymbolPartController> tracingSymbolPartController;
  void on_first_frame() override;
  void update() override;
  void onMouseDownHandler();
  void onMouseUpHandler();
  // The finger draws the stroke in this frame: isDrawing, or lifted in this frame after drawing (our
  // choice: its way in the frame before the lift still counts, the pen reading it later).
  bool drawing() const;

 private:
  int64_t liftedFrame_ = -1;
};

class TracingSymbolPartController : public eng::Component {
  ENG_COMPONENT(TracingSymbolPartController, eng::Component)
 public:
  std::vector<eng::Handle<eng::Transform>> listPaths;
  std::vector<eng::Handle<eng::Transform>> listDots;
  std::vector<eng::Vec3> listDotsDefaultScale;
  eng::Color cornerDotColor{1, 0.55f, 0.2f, 1};
  eng::Color defaultDotColor{1, 1, 1, 1};
  eng::Color activeDotColor{1, 1, 1, 1};
  std::shared_ptr<eng::Sprite> activeDot;
  std::shared_ptr<eng::Sprite> defaultDot;
  eng::Handle<eng::LineRenderer> drawingLine;
  float lineWidth = 0.1f;
  eng::Handle<TracingArrowGuideController> tracingArrowGuideController;
  eng::Handle<TracingEffectIndecatorController> effectIndecatorController;
  eng::Handle<TracingPartIsDrawingCheckController> IsDrawingCheckController;
  bool isPartCompleted = false;
  bool isDrawing = false;
  eng::Vec3 defScale{1, 1, 1};
  eng::Color symbolColor{0.2f, 0.5f, 0.95f, 1};
  int automaticallyPlayActiveIndex = 0;
  eng::Handle<TracingPenController> tracingPenController;
  bool isAutomaticPlay = false;
  eng::Handle<eng::Object> jewel;
  eng::Handle<eng::Object> indicatorArrow;

  void describe(eng::FieldBinder& b) override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

  eng::Routine setPartActiveAfterDelay(bool isActive);
  void setPartActiveState(bool isActive);
  void playAutomatically();
  void drawLinePart(int dotIndex);
  void setCheckerState(int i, bool isDisabled);
  void initBouncyDots();
  void bounceDots();
  void bounceOnDot();
  void stopbounceDots();
  void stopBouncePart();
  void startBouncePart() {}
  void onPartCompleted();
  void setIndecatorPencilEffectState(bool show);
  eng::Routine onPlayAutomatically();
  TracingDrawCheckerController* checker(int i) const;
  int checkpointCount() const { return static_cast<int>(listPaths.size()); }

  static void reflect(eng::ClassBuilder<TracingSymbolPartController>& b) {
    b.method("bounceDots", &TracingSymbolPartController::bounceDots);
  }

 private:
  eng::Routine activate();
  void addLinePoint(eng::Vec3 world);
  eng::RoutineHandle autoPlay_;
  bool reportedEmpty_ = false;
};
