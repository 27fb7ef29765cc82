// The horse race's throw: a swipe longer than threshHold pixels, judged while the finger is still
// down by its signed angle from straight up (counter-clockwise positive), throws the horseshoe once:
// (20, 50) bolt 0, (-10, 10) bolt 1, (-50, -20) bolt 2; (50, 110), (10, 20), (-20, -10) and
// (-110, -50) miss toward miss points 0..3; the band edges and |a| >= 110 throw nothing. Each swipe is
// used up by its judgement, thrown or not; a release before the threshold throws nothing.
// - A throw flies 0.5 s to the target + lerpOffset along lerpCurve (scale by scaleCurve at that
//   progress) with the whoosh, plays the hit or miss impact at 0.85 of the flight, lands exactly,
//   scores a hit then (LetterCollected on the manager of this object), and 1.35 s later the shoe is
//   back at horseShoeStartPos: the next throw can start 1.85 s after this one.
// - No throw while one is under way or once the race is over; no swipe is read before input opens.
// - HorseRacing_BoardMirrorCanvas copies the board onto its UI copies every frame (after the
//   frame's updates and routines, our choice, so the copy shows the frame's final board);
//   HorseRacing_Bolt marks a bolt and does nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "minigames/kits/race_track/RaceTrack.h"

namespace eng {
class Canvas;
class SpriteRenderer;
}  // namespace eng

class HorseRacing_HorseShoeController : public eng::Component {
  ENG_COMPONENT(HorseRacing_HorseShoeController, eng::Component)
 public:
  std::vector<eng::Handle<eng::Transform>> bolts;
  std::vector<eng::Handle<eng::Transform>> missPositions;
  eng::Handle<eng::Transform> horseShoe;
  eng::Handle<eng::ClipAnimation> horseShoesAnimation;
  eng::Vec2 horseShoeStartPos{};
  eng::Vec2 lerpOffset{};
  int defaultSortingOrder = 0;
  eng::AnimationCurve lerpCurve = eng::AnimationCurve::linear(0, 0, 1, 1);
  eng::AnimationCurve scaleCurve = eng::AnimationCurve::constant(0, 1, 1);
  std::shared_ptr<eng::AudioClip> horseShoeImpactSFX;
  std::shared_ptr<eng::AudioClip> horseShoeImpactMissSFX;
  std::shared_ptr<eng::AudioClip> throwWhooshSFX;
  float threshHold = 100;
  eng::Vec2 firstPressPos{};
  eng::Vec2 secondPressPos{};
  eng::Vec2 currentSwipe{};
  bool measure = false;
  bool movingHorseShoe = false;

  void describe(eng::FieldBinder& b) override;
  void update() override { Swipe(); }

  void Swipe();
  // What a swipe at `angle` degrees from up does: a bolt or a miss point (-1 each when neither).
  struct SwipeTarget {
    int bolt = -1, miss = -1;
  };
  static SwipeTarget Judge(float angle);
  void ForceHorseShoeOntoBolt(int value);
  void HorseShoeMiss(int direction);
  eng::Routine MoveHorseShoe(eng::Transform* tr, eng::Vec2 toPosition, eng::AnimationCurve c, eng::AnimationCurve scale,
                             int value, bool miss);
  void LeftSwipe() { ForceHorseShoeOntoBolt(0); }
  void RightSwipe() { ForceHorseShoeOntoBolt(2); }
  void UpSwipe() { ForceHorseShoeOntoBolt(1); }

  static void reflect(eng::ClassBuilder<HorseRacing_HorseShoeController>& b);

 private:
  void Throw(const std::vector<eng::Handle<eng::Transform>>& targets, int index, bool miss);
  eng::AudioSource* Audio() const;
};

class HorseRacing_BoardMirrorCanvas : public eng::Component {
  ENG_COMPONENT(HorseRacing_BoardMirrorCanvas, eng::Component)
 public:
  eng::Handle<eng::Transform> worldHaaLetter;
  eng::Handle<eng::Transform> worldHorseShoe;
  eng::Handle<eng::Transform> animatedWorldHorseShoe;
  std::vector<eng::Handle<eng::Transform>> otherLettersWorld;
  eng::Handle<eng::Object> canvasHaaLetter;
  eng::Handle<eng::Object> canvasHorseShoe;
  eng::Handle<eng::Object> animatedCanvasHorseShoe;
  std::vector<eng::Handle<eng::Object>> otherLettersCanvas;
  eng::Handle<eng::SpriteRenderer> horseShoe;
  eng::Handle<eng::Canvas> horseShoeCanvas;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void late_update() override;
  eng::Vec2 ConvertToCanvasSpace(eng::Vec2 v) const { return kSpace(v); }

  static constexpr race_track::CanvasSpace kSpace{{3.105f, 5.4f}, {270.4f, 468.3f}};
};

class HorseRacing_Bolt : public eng::Component {
  ENG_COMPONENT(HorseRacing_Bolt, eng::Component)
 public:
  void on_first_frame() override {}
  void update() override {}
};
