// The cow runner's scene behaviours: the moving track pieces, things that grow or drift, the cows that
// walk across the track, and objects that hide after a while. Each joins the manager's stop at its
// first frame (when a manager is registered).
// - MoveSectionToDown: Direction = the unit vector toward targetPos (first frame); every frame, unless
//   an instruction plays, it moves by Direction x speed x frame time, on past targetPos. At the stop,
//   "Stop" 1.85 s later sets speed to 0. A piece made after the stop (the generator goes on adding
//   pieces until the road rests) stops on the same clock, 1.85 s after the stop, so it never slides
//   over the pieces at rest (a mend: it would otherwise run on alone).
// - ScaleByTime: at its first frame (with returnToOriginScale) its own scale becomes EndScale and it
//   starts at StartScale; ScaleUP when EndScale's height is at least the current height. After Delay
//   (counted also while an instruction plays) each frame adds (or, shrinking, takes) speed / 50 x frame
//   time on both axes while the height has not passed EndScale's (the last step may overshoot); with
//   IsShiftByTime it also drifts toward targetPos at speed. The stop sets speed to 0.
// - SlidingCow: after Delay it walks toward CurrentTarget (targetPos1 first) at speed; within
//   MinDistanceForSwitchDirection of it (local x, y) it turns to the other end, its x scale negated. A
//   cow that steps past an end walks on. The stop sets speed to 0 and deactivates it at once.
// - DestroyObjs: deactivates its object delay s after its first frame ("DestroyObj").
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class MoveSectionToDown : public eng::Component {
  ENG_COMPONENT(MoveSectionToDown, eng::Component)
 public:
  eng::Vec3 targetPos{};
  float speed = 5.0f;
  eng::Vec3 Direction{};

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void HandleOnStopGameChanged(int) { invoke("Stop", 1.85f); }
  void Stop() { speed = 0.0f; }
  static void reflect(eng::ClassBuilder<MoveSectionToDown>& b);
};

class ScaleByTime : public eng::Component {
  ENG_COMPONENT(ScaleByTime, eng::Component)
 public:
  bool returnToOriginScale = true;
  eng::Vec2 StartScale{};
  eng::Vec2 EndScale{};
  float Delay = 0.0f;
  float speed = 0.0f;
  bool IsShiftByTime = false;
  eng::Vec2 targetPos{};
  float Timer = 0.0f;
  bool ScaleUP = false;
  eng::Vec2 Direction{};

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void HandleOnStopGameChanged(int) { speed = 0.0f; }
  static void reflect(eng::ClassBuilder<ScaleByTime>& b);
};

class SlidingCow : public eng::Component {
  ENG_COMPONENT(SlidingCow, eng::Component)
 public:
  eng::Handle<eng::Transform> targetPos1;
  eng::Handle<eng::Transform> targetPos2;
  eng::Handle<eng::Transform> CurrentTarget;
  eng::Vec3 Direction{};
  float Delay = 0.0f;
  float Timer = 0.0f;
  float speed = 5.0f;
  float MinDistanceForSwitchDirection = 0.00001f;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void HandleOnStopGameChanged(int);
  static void reflect(eng::ClassBuilder<SlidingCow>& b);

 private:
  void Face(eng::Transform* target);
};

class DestroyObjs : public eng::Component {
  ENG_COMPONENT(DestroyObjs, eng::Component)
 public:
  float delay = 6.0f;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override { invoke("DestroyObj", delay); }
  void DestroyObj();
  static void reflect(eng::ClassBuilder<DestroyObjs>& b);
};
