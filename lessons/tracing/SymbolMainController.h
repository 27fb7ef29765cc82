// The Tracing screen: three forms of the active letter on a three-slot carousel (current, previous,
// next), a demonstration with the letter's animal on the first visit per island, and the end
// through the hub (chest trail, completion, end screen).
// - The letter is the session's; where nothing names one (the scene started alone without the
//   setting "letter"), sadd.
// - The demonstration flag is the key "TracingTutorialSeenIsland" + island + "_" + symbolName,
//   written straight into the store (not under the hub's prefix).
// - Real forms: all at y -15 at once, back to their slots (0.75 s out-back after 3.7 + 0.17 j s,
//   a swipe each); the centre form is shown when the last arrives.
// - A carousel turn takes 0.85 s (in-out-cubic); the form going to the back dips to
//   symbolScaleMin x 0.61 and back; sorting orders change halfway (centre 50, sides 40).
// - Our choice: the skip handler without a TransitionController (the scene run alone) logs once
//   and reloads nothing.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/screens/SkipSubscription.h"

namespace eng {
class AudioClip;
class AudioSource;
class Object;
}  // namespace eng

class TracingSymbolController;

class PlayAnimalSoundController : public eng::Component {
  ENG_COMPONENT(PlayAnimalSoundController, eng::Component)
 public:
  std::shared_ptr<eng::AudioClip> animalSound;
  eng::Handle<eng::AudioSource> audioSource;
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void playAnimalSound();
};

class TracingGameController : public eng::Component {
  ENG_COMPONENT(TracingGameController, eng::Component)
};

class TracingPlayAutomaticSymbolController : public eng::Component {
  ENG_COMPONENT(TracingPlayAutomaticSymbolController, eng::Component)
 public:
  eng::Handle<eng::Object> symbolContainer;
  eng::Handle<eng::Object> animalContainer;
  eng::Handle<TracingSymbolController> symbol;
  eng::Handle<eng::Object> animal;
  int activeIndex = 0;
  std::vector<std::string> listSymbolsNames;
  std::vector<std::string> listAnimalsPath;

  void describe(eng::FieldBinder& b) override;
  void init(const std::string& symbolPrefName);
  void showSymbol();
  void showAnimalOnCompleteAutioPlay();
  void initParameters();
  int getActiveIndex(const std::string& symbolPrefName) const;
};

class SymbolMainController : public eng::Component {
  ENG_COMPONENT(SymbolMainController, eng::Component)
 public:
  static constexpr const char* kTutorialKey = "TracingTutorialSeenIsland";
  std::string symbolName;
  std::vector<eng::Handle<eng::Object>> symbolsContainer1;
  std::array<eng::Handle<TracingSymbolController>, 3> symbolController1;
  std::vector<eng::Handle<TracingSymbolController>> symbolController;
  int counter = 0;
  eng::Vec3 currPos{}, prevPos{}, nextPos{};
  eng::Vec3 currScale{1, 1, 1}, nextScale{0.45f, 0.45f, 1};
  float symbolScaleMax = 1;
  float symbolScaleMin = 0.45f;
  float animationDuration = 0.85f;
  int defSortingGroup = 40;
  bool isAutomaticPlayActive = false;
  std::vector<eng::Handle<eng::Object>> listBgs;
  eng::Handle<eng::Object> ground, overlayGround;
  std::shared_ptr<eng::AudioClip> endScreenMusicSfx, swipeLettersSfx, tutorialVO;
  eng::Handle<eng::AudioSource> endScreenAudioSource, swipeLettersSfxAudioSource, tutorialVOSource;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;
  void on_destroy() override;

  void OnSymbolCompleted();
  void onSkipTutorialHandler();
  std::string tutorialKey() const;

  void loadSymbolForms();
  bool getTutorialPlayed() const;
  void setTutorialPlayed(bool isTutorialPlayed);
  void prepareAutomaticSymbol();
  void playAutomaticSymbol();
  void showSymbolGroup(bool animate);
  void onGameCompleted();
  void removeAutoplayableSymbol(float delay);
  eng::Routine ShowMonsterAndStartScene(float delayToShow);
  eng::Routine osStartSceneWithoutTutorial();
  eng::Routine playTutorialVO(float del);
  eng::Routine setSymbolLayer(int index, float delay);
  eng::Routine onShowAnimalCompleted();

 private:
  void setOrder(TracingSymbolController* f, int order);
  void turnCarousel(int k);
  eng::RoutineHandle demoEnd_;
  SkipSubscription skip_;
};

// The demonstration table: a letter's folder name, its demonstration form and its animal.
struct TracingDemonstrationRow {
  const char* folder;
  const char* form;
  const char* animal;
};
const std::vector<TracingDemonstrationRow>& tracingDemonstrationTable();
