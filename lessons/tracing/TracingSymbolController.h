// One traceable form of a letter: shown by the scene (or the demonstration), it creates its pen,
// activates its strokes in order and, after the last, runs its completion and reports to the
// SymbolMainController above it.
// - showSymbol: a 0.5 s out-back scale after 0.2 s, then the pen (one only, at local
//   (-500, -500, 0)) and stroke 0 (active 0.3 s later; self-traced 0.5 s later in automatic play).
// - A finished stroke: the jewel (volume 0.33) after stroke 0 only; the next stroke 0.3 s later
//   (self-traced after 0.45 s).
// - Completion: pen destroyed; 0.1 s; picture groups pop (not in automatic play); 0.3 s; fills to 1
//   in 0.45 s, guides to 0 in 0.1 s after 0.4 s; success effects at once (automatic play or a first
//   group of fewer than 3 parts) or after 1.45 s, each gone 3 s later; 0.2 s; a 1 s 0.07 scale
//   shake; the voice after 2 s then 1.5 s (without a voice 1.5 s); the report.
// - Our choice: a form without strokes logs once and completes at once; a form without a manager
//   above it logs once and reports nothing; a missing audio source plays nothing.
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
class Object;
class Prefab;
}  // namespace eng

class ColoredModel;
class OutlineModel;
class TexturesModel;
class TracingPenController;
class TracingSymbolPartController;

// A group of picture parts that pop in beside a completed form.
class PopupElementsController : public eng::Component {
  ENG_COMPONENT(PopupElementsController, eng::Component)
 public:
  std::shared_ptr<eng::AudioClip> textureRevealSfx;
  eng::Handle<eng::AudioSource> audioSource;
  std::vector<eng::Handle<eng::Object>> listParts;
  std::vector<eng::Vec3> listPartsDefScale;
  eng::Ease easeIn = eng::Ease::InBack;
  eng::Ease easeOut = eng::Ease::OutBack;

  void describe(eng::FieldBinder& b) override;
  void on_enable() override;
  void on_first_frame() override;
  void animateParts(bool show, float dur, float delayBetweenParts);
  void initParams();
  eng::Routine playSfx(float delay);
};

class TracingSymbolController : public eng::Component {
  ENG_COMPONENT(TracingSymbolController, eng::Component)
 public:
  std::vector<eng::Handle<TracingSymbolPartController>> listParts;
  int activePartIndex = 0;
  std::vector<eng::Handle<TexturesModel>> listTexturesGameObj;
  std::vector<eng::Handle<ColoredModel>> listColoredGameObj;
  std::vector<eng::Handle<OutlineModel>> listOutlinesGameObj;
  std::vector<eng::Handle<eng::Object>> listGuides;
  std::vector<eng::Handle<eng::Object>> listMasks;
  eng::Color coloredPartsColor{1, 1, 1, 1};
  std::vector<std::shared_ptr<eng::Prefab>> listOnSuccessPrefs;
  eng::Handle<eng::AudioSource> sfxAudioSource;
  std::shared_ptr<eng::AudioClip> sfxParticle;
  std::shared_ptr<eng::AudioClip> symbolVo;
  eng::Handle<eng::Object> pen;
  bool automaticPlay = false;
  std::shared_ptr<eng::AudioClip> jewelSfx;
  eng::Handle<eng::AudioSource> jewelSfxAudioSource;

  void describe(eng::FieldBinder& b) override;
  void on_enable() override;
  void on_first_frame() override;
  void on_destroy() override;

  void init();
  void showSymbol(float scale, bool automaticPlay_);
  void activateSymbol();
  void addPen();
  TracingPenController* getPen() const;
  void onPartCompleted();
  int getAllTexturesCount() const;
  eng::Color getSymbolColor() const { return coloredPartsColor; }
  void addParticles();
  eng::Routine playPartAutomatically(float del);
  eng::Routine onSymbolCompleted();

 private:
  void startCompletion();
  eng::RoutineHandle autoStart_;
  bool initialised_ = false;
};
