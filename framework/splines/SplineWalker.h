// Moves an object along a BezierSpline; and places copies of objects along one.
#pragma once

#include <vector>

#include "engine/core/enum.h"
#include "engine/scene/component.h"
#include "framework/splines/BezierSpline.h"

// What the walker does when progress passes 1: stop there, wrap round to the start, or turn back.
ENG_ENUM(SplineWalkerMode, Once, Loop, PingPong)

class SplineWalker : public eng::Component {
  ENG_COMPONENT(SplineWalker, eng::Component)
 public:
  eng::Handle<BezierSpline> spline;
  // Seconds for one pass from 0 to 1.
  float duration = 0.0f;
  float progress = 0.0f;
  bool LookForward = false;
  SplineWalkerMode mode = SplineWalkerMode::Once;
  // While false, update leaves both progress and the object untouched.
  bool canFollow = false;
  // Chooses whether the spline's point is written as the world position or as the local one.
  bool isGlobal = false;
  bool goingForward = true;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  // Leaves goingForward as it is, so a walker that was heading back still is.
  void Resetprogress() { progress = 0.0f; }
  static void reflect(eng::ClassBuilder<SplineWalker>& b) { b.method("Resetprogress", &SplineWalker::Resetprogress); }
};

class SplineDecorator : public eng::Component {
  ENG_COMPONENT(SplineDecorator, eng::Component)
 public:
  eng::Handle<BezierSpline> spline;
  // Number of passes over items; below 1 nothing is placed.
  int frequency = 0;
  bool lookForward = false;
  std::vector<eng::Handle<eng::Transform>> items;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
};
