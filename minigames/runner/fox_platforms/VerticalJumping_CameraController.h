// The fox game's camera and background.
// - VerticalJumping_CameraController, every frame: p = Lerp(own position, target + offSet,
//   physics step x followSpeed); x is offSet.x with keepCenter, else p.x; z stays. UpdateOffset
//   (bound to the camera fitter's ratio-fixed notification) adds AspectRatioHandler's
//   cameraZeroPositionY to offSet.y and moves objectsToFixUponRatioFix down by the same amount.
// - VerticalParallax, every frame: its object follows the camera's y; the container's local y grows
//   by (prevAmount - camera y) x strength; each time |container y| - prevShift reaches
//   shiftDistance, Section1 then Section2 (alternately) moves up by 2 x SectionSize.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

class VerticalJumping_CameraController : public eng::Component {
  ENG_COMPONENT(VerticalJumping_CameraController, eng::Component)
 public:
  eng::Handle<eng::Transform> target;
  float followSpeed = 0.0f;
  bool keepCenter = false;
  eng::Vec3 offSet;
  std::vector<eng::Handle<eng::Transform>> objectsToFixUponRatioFix;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  void UpdateOffset();
  static void reflect(eng::ClassBuilder<VerticalJumping_CameraController>& b) {
    b.method("UpdateOffset", &VerticalJumping_CameraController::UpdateOffset);
  }
};

class VerticalParallax : public eng::Component {
  ENG_COMPONENT(VerticalParallax, eng::Component)
 public:
  float strength = 1.0f;
  eng::Handle<eng::Transform> container;
  eng::Handle<eng::Transform> Section1;
  eng::Handle<eng::Transform> Section2;
  float SectionSize = 0.0f;
  float shiftDistance = 0.0f;
  eng::Handle<eng::Transform> movingTarget;
  float prevAmount = 0.0f;
  float prevShift = 0.0f;
  bool moveSection2 = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
};
