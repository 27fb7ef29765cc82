// Fits a minigame camera to the screen: the same world width on every aspect ratio, the view's bottom
// edge at a chosen height, and optionally a smooth zoom-out that keeps a group of objects in view.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"

namespace eng {
class Camera;
}

class AspectRatioHandler : public eng::Component {
  ENG_COMPONENT(AspectRatioHandler, eng::Component)
 public:
  static inline float cameraZeroPositionY = 0.0f;

  float referenceScreenWidth = 2560.0f;
  float cameraBottomEdgePosition = 0.0f;
  eng::Handle<eng::Camera> camera;
  eng::Vec3 fixedPosition{};
  float size = 0.0f;
  float ratio = 0.0f;
  float screenHeight = 0.0f;
  float minimumOrthographicSize = 0.0f;
  bool fitObjectsIntoPerspective = false;
  eng::Handle<eng::Transform> mainTarget;
  std::vector<eng::Handle<eng::Transform>> objectsToFit;
  float leftPadding = 0.0f;
  float rightPadding = 0.0f;
  float zoomSpeed = 20.0f;
  eng::EventList onRatioFix;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void late_update() override;
  eng::Vec3 CalculateCameraPosition(float bottomEdge);
};
