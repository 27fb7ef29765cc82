// The dot-collecting tracing: a row of forms traced one after another; a stroke is done when the pen
// has touched every dot along it. A free line follows the finger in the form's colour, an indicator
// runs two guide points ahead, and a finished form pops its picture pieces, bursts and plays its
// sound before the next slides in. It reports nothing to the hub.
// - Our choice: a stroke's guide path (the TweenPath waypoints on its indicator) is in the stroke's
//   local space, so it follows the form when the form moves.
// - Our choice: the pen sets up its indicator once the form has collected its strokes (at the end of
//   the form's first frame), not before.
// - Our choice: a finished form, once shrunk to nothing, is deactivated.
// - The pen needs a kinematic rigid body for its trigger contacts with the dots.
// - Our choice: while drawing, the pen also collects the dots on the finger's way in each frame
//   (every point it went through, cast against the ray-cast layers), before a release in that frame
//   is judged, so a fast finger or a slow device misses none it passed over.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace eng {
class AudioClip;
class AudioSource;
class Camera;
class LineRenderer;
class Object;
class ParticleSystem;
class Prefab;
class SpriteMask;
class TweenPath;
}  // namespace eng

class SymbolController;
class TracingPartController;
class TexturePartController;

class LettersCounter : public eng::Component {
  ENG_COMPONENT(LettersCounter, eng::Component)
 public:
  std::vector<eng::Handle<SymbolController>> symbolController;
  int counter = 0;
  eng::Handle<eng::Object> secondBatch;
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void OnSymbolCompleted();
  eng::Routine onSymbolCompletedRoutine();
};

class TracingPartController : public eng::Component {
  ENG_COMPONENT(TracingPartController, eng::Component)
 public:
  eng::Handle<eng::SpriteMask> mask;
  bool isPartEnabled = false;
  std::vector<eng::Handle<eng::Transform>> path;
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void setPartState(bool state);
  bool getPartState() const { return isPartEnabled; }
  void setColoredPartsState(bool show);
};

class TexturePartController : public eng::Component {
  ENG_COMPONENT(TexturePartController, eng::Component)
 public:
  std::vector<eng::Handle<eng::Object>> listTextures;
  int partIndex = 0;
  bool isAlreadyShowing = false;
  bool isReversed = false;
  bool isCollected = false;
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void showPart();
  void hidePart(int totalDotsShows);
  bool getIsCollected() const { return isCollected; }
  void setIsCollected(bool c) { isCollected = c; }

 private:
  eng::Routine hideAfter(float delay);
};

class AnimalPartsController : public eng::Component {
  ENG_COMPONENT(AnimalPartsController, eng::Component)
 public:
  std::vector<eng::Handle<eng::Object>> listParts;
  eng::Vec3 defScale{1, 1, 1};
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void showHideParts(bool show, bool animate, float delay);
};

class PopupPartsController : public eng::Component {
  ENG_COMPONENT(PopupPartsController, eng::Component)
 public:
  std::vector<eng::Handle<eng::Object>> listParts;
  eng::Ease showEase = eng::Ease::OutBack, hideEase = eng::Ease::InBack, easeToApply = eng::Ease::OutBack;
  std::vector<eng::Vec3> listPartsDefPositions;
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void onSetShowHideStateRotate(bool show, float stepDuration, float delayBetweenSteps);
  void onSetShowHideStateBounce(bool show, float stepDuration);
  void onSetShowHideStateComeFromTop(bool show, float stepDuration);
};

class SymbolController : public eng::Component {
  ENG_COMPONENT(SymbolController, eng::Component)
 public:
  std::shared_ptr<eng::Prefab> drawingDotPref;
  eng::Handle<eng::Object> dot;
  std::vector<eng::Handle<eng::Object>> listOutlines, listGuides, listMasks, listAnimatedParts, listAnimalParts;
  std::vector<std::shared_ptr<eng::Prefab>> listOnSuccessPrefs;
  float delayBetweenAnimatedParts = 0;
  int activePartIndex = 0;
  int totalParts = 0;
  std::vector<eng::Handle<TracingPartController>> listParts;
  eng::Color drawingColor{0.2f, 0.5f, 0.95f, 1};
  std::shared_ptr<eng::Prefab> line;
  std::vector<eng::Handle<eng::Object>> listLines;
  int activeLineIndex = 0;
  eng::Vec2 mousePosition{};
  eng::Handle<eng::Object> inner, fullAnimal, cover;
  eng::Handle<eng::AudioSource> sfxAudioSource;
  std::shared_ptr<eng::AudioClip> sfxParticle;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void startDraw();
  eng::Routine startNow();
  void onTracePartSuccess();
  int getDotsCountInActivePart() const;
  std::vector<TexturePartController*> getDotsInActivePart() const;
  TracingPartController* getActivePart() const;
  bool started() const { return started_; }

 private:
  eng::Routine onSymbolCompleted();
  bool started_ = false;
};

class DrawingToolController : public eng::Component {
  ENG_COMPONENT(DrawingToolController, eng::Component)
 public:
  bool isDrawing = false;
  eng::Vec3 screenSpace{}, offset{};
  std::vector<eng::Handle<TexturePartController>> listTexturePartController;
  eng::Handle<SymbolController> symbolController;
  eng::Handle<eng::ParticleSystem> particle;
  std::vector<eng::Vec3> listPathPoints;
  eng::Handle<eng::TweenPath> indecatorController;
  int activeIndex = 0, oldIndex = 0;
  bool isPartCompleted = false;
  std::vector<std::shared_ptr<eng::AudioClip>> listindecatorStepsSfx;
  int indecatorStepSfxIndex = 0;
  eng::Handle<eng::AudioSource> sfxAudioSource;
  int activeDotIndex = 0, totalDotsInActivePart = 0;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
  eng::Routine setIndecator(float delay);

 private:
  void readPath();
  void press();
  void release();
  void drag();
  void collect(eng::Object* o);
  void collectOnTheWay();
  void indicatorStep();
  void turnIndicator(int toward);
  void playStep();
  eng::Vec3 pointer() const;
  eng::Routine waitForForm();
  bool pendingStep_ = false;
};

class DrawingController : public eng::Component {
  ENG_COMPONENT(DrawingController, eng::Component)
 public:
  eng::Handle<eng::Camera> thisCamera;
  eng::Handle<eng::LineRenderer> line;
  float startWidth = 3, endWidth = 3;
  bool simplifyLine = false;
  float simplifyTolerance = 0.02f;
  eng::Vec2 mousePosition{};
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
};
