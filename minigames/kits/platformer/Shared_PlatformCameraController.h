// The platformer camera: it eases toward target + offSet by physics step x followSpeed, in every
// physics step or (useUpdate) every frame, leaving x or y alone when ignored and z at -10.
// - Per-frame mode adds offSet once more after the blend, so a followed axis settles at
//   target + offSet x (1 + 1/k), k = physics step x followSpeed.
// - stop keeps the camera where it is; useFixedAspectRatioPosition adds the fitted camera's zero
//   height to offSet.y on the first frame.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class Shared_PlatformCameraController : public eng::Component {
  ENG_COMPONENT(Shared_PlatformCameraController, eng::Component)
 public:
  float followSpeed = 4.0f;
  eng::Vec3 offSet{};
  eng::Handle<eng::Transform> target;
  bool useUpdate = false;
  bool ignoreX = false;
  bool ignoreY = false;
  bool useFixedAspectRatioPosition = false;
  bool stop = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_physics_step() override;

 private:
  void Follow(bool addOffsetTwice);
};
