// The sliding kit's camera follower, on the main camera's object beside the manager.
// - Every physics step, unless stopCamera or (the goal reached and the character frozen): the camera
//   moves toward Target + offSet (the character when Target is missing) by a blend of
//   step x followSpeed, z -10, y held to [minYValue, maxYValue] when clampCameraY. Without
//   useFixedAspectRatioPosition the offset is added once more after the blend, so a followed axis
//   settles at Target + offSet x (1 + 1 / (step x followSpeed)); scene offsets are tuned for that.
// - focus(t) follows t at speed 2; once it happened after the goal later calls are ignored.
//   endFocus() follows the character again at speed 4 (not once the character is frozen after the
//   goal); StopCamera(flag) holds the camera, ignored after the finish focus.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class SlidingCameraConroller : public eng::Component {
  ENG_COMPONENT(SlidingCameraConroller, eng::Component)
 public:
  float followSpeed = 4.0f;
  float followSpeedInEnd = 4.0f;
  eng::Vec3 offSet{};
  bool clampCameraY = false;
  float minYValue = 0.0f;
  float maxYValue = 0.0f;
  eng::Handle<eng::Transform> focusPoint;
  eng::Handle<eng::Transform> Target;
  eng::Handle<eng::Transform> backupTarget;
  bool useFixedAspectRatioPosition = false;
  bool stopCamera = false;
  bool InFlagCenterMiddlScreen = false;
  float CenterMiddlScreenXAxis = -0.43f;
  float prevFollowSpeed = 0.0f;
  eng::Handle<eng::Transform> prevTarget;
  bool finished = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_physics_step() override;

  void focus(eng::Transform* t);
  void endFocus();
  void StopCamera(bool flag);
  static void reflect(eng::ClassBuilder<SlidingCameraConroller>& b);
};
