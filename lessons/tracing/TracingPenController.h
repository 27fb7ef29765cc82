// The pen of a tracing form: turns the held finger into hits on checkpoints (in the late phase,
// after the drawing check has read the press) and bursts stars on even checkpoints, once each, at
// the scene root (gone after 1.7 s). A release parks the pen at (-500, -500, 0). In automatic play
// it ignores touch.
// - Our choice: each frame the pen casts the finger's way in the frame (every point it went
//   through, from where it was when the frame began or went down to where it is or went up; a point
//   when it did not move) against the ray-cast layers, so a fast finger or a slow device misses no
//   checkpoint it passed over. Only the next checkpoint has a collider; reaching it opens the one
//   after, and the cast goes on from where it was reached, so checkpoints count one at a time, in
//   their order, only where the finger went on past them. A hit that opens nothing (the finger was
//   already down when the stroke became active) ends that piece of the cast.
#pragma once

#include <memory>

#include "engine/core/handle.h"
#include "engine/core/math.h"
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

 private:
  void sweep(eng::Vec2 from, eng::Vec2 to);
};
