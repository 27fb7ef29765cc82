// A draggable item of the matching game: it grows while held, follows the finger (exactly while over
// a slot, blended toward home elsewhere), glides home when released, and on a drop over a slot asks
// the manager to judge it: hidden for good when right, back home 0.5 s later when wrong.
// The dragged target point is clamped to the box screenXRange × screenYRange every frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class Matching_ItemController : public eng::Component {
  ENG_COMPONENT(Matching_ItemController, eng::Component)
 public:
  static inline eng::Vec2 screenXRange{-9.5f, 9.5f};
  static inline eng::Vec2 screenYRange{-1.6f, 2.5f};
  static inline bool selectedItemIsWithinRangeOfLetter = false;

  eng::Vec2 onSelectScale{1, 1};
  eng::AnimationCurve lerpCurve1 = eng::AnimationCurve::linear(0, 0, 1, 1);
  eng::AnimationCurve lerpCurve2 = eng::AnimationCurve::linear(0, 0, 1, 1);
  int itemIndex = 0;
  std::vector<std::shared_ptr<eng::AudioClip>> pickUpSounds;
  bool selected = false;
  float t_Target = 0;
  float t = 0;
  eng::Vec2 startingScale{1, 1};
  eng::Vec2 defaultPosition{};
  eng::Vec2 mouseOffset{};
  eng::Vec2 pos{};
  bool appearing = false;
  bool used = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  bool wants_pointer() const override { return true; }
  void on_pointer_press() override;
  void on_pointer_release() override;

  void DemoSelect();
  void DemoRelease();
  void ReAppear();
  void ResetPosition();
  eng::Routine Appear();

  static void reflect(eng::ClassBuilder<Matching_ItemController>& b) {
    b.method("ReAppear", &Matching_ItemController::ReAppear)
        .method("DemoSelect", &Matching_ItemController::DemoSelect)
        .method("DemoRelease", &Matching_ItemController::DemoRelease)
        .method("ResetPosition", &Matching_ItemController::ResetPosition);
  }

 private:
  void Select();
  static eng::Vec2 PointerWorld();
};
