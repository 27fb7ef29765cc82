// The pen of a tracing form: turns the held finger into hits on checkpoints (one point query a
// frame against the ray-cast layers, in the late phase, after the drawing check has read the press)
// and bursts stars on even checkpoints, once each, at the scene root (gone after 1.7 s). A release
// parks the pen at (-500, -500, 0). In automatic play it ignores touch.
#pragma once

#include <memory>

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class Camera;
class Object;
class Prefab;
class Transform;
}  // namespace eng

class TracingDrawCheckerController;

class TracingPenController : public eng::Component {
  ENG_COMPONENT(TracingPenController, eng::Component)
 public:
  static constexpr float kStarSeconds = 1.7f;
  eng::Handle<eng::Camera> cam;
  std::shared_ptr<eng::Prefab> starExplosionTracingPref;
  eng::Handle<eng::Transform> particleContainer;
  bool isAutomaticPlay = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void late_update() override;
  void setParticle(eng::Object* dot);
  void onPlayAutomatic(TracingDrawCheckerController* checker);
  void setIsAutomaticPlay(bool a) { isAutomaticPlay = a; }
};
