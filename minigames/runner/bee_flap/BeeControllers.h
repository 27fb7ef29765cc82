// The bee flap of faa: the tap-to-fly family's manager, letters and spawner with a bee in place of
// the family's flyer.
// - BeeControllers (virtual slots in order: the first-frame step, the per-frame step, the collision
//   step). First frame: subscribes to Game1ManagerFaa.OnStopGame (when there is one), takes its
//   body, downRotation z 0 and forwardRotation z 100, keeps the gravity scale as TempGravity and sets
//   it to 0, turns to downRotation and gives beeObj the first of bezierSplinesPoints.
// - A press starts the swoop unless an instruction plays, the game has ended or AllowClick is clear:
//   AllowClick cleared, the tap sound with TapSound, BeeAnimation. The swoop's eight steps and their
//   waits (0.05, 0.075, 0.015, 0.01, 0.09, 0.25, 0.1 s) dip, dive and climb the bee back to
//   OrigenalPos; the last step puts the walker back at its path's start and follows again.
// - A trigger tagged "DeadZone" takes the body out of the simulation; a collision sets the time
//   scale to 0.5 after the game, else 0.99. The stop handler: gravity 0, velocity 0, FineshedGame.
// - WinStarsForBee: one Stars object `outscreen` beside the bee at height Ypos (Left: on the left),
//   swept in 4 s to 4 units past the bee.
// Our choice (a mend): the bee puts the time scale back to 1 when it is disabled or destroyed, so a
// slowed clock never outlives the screen.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/splines/BezierSpline.h"
#include "framework/splines/SplineWalker.h"
#include "minigames/kits/tapflight/WinStars.h"

namespace eng {
class RigidBody;
}

class BeeControllers : public eng::Component {
  ENG_COMPONENT(BeeControllers, eng::Component)
 public:
  float TapForce = 10.0f;
  float tiltSmooth = 5.0f;
  eng::Vec3 startPos{};
  float TempGravity = 0.0f;
  eng::Handle<eng::RigidBody> rigidbody;
  eng::Quat downRotation = eng::Quat::identity();
  eng::Quat forwardRotation = eng::Quat::identity();
  eng::Handle<eng::Transform> OrigenalPos;
  bool FineshedGame = false;
  bool TapSound = false;
  bool AllowClick = true;
  std::vector<eng::Handle<BezierSpline>> bezierSplinesPoints;
  eng::Handle<SplineWalker> beeObj;
  eng::RoutineHandle BeeAnimationIEnum;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_collision_enter(const eng::Collision& c) override;
  void on_trigger_enter(const eng::ContactInfo& other) override;
  void on_disable() override;

  void BeeAnimation();
  void HandleOnStopGameChanged(int);
  void HitAnimation();
  static void reflect(eng::ClassBuilder<BeeControllers>& b) {
    b.method("BeeAnimation", &BeeControllers::BeeAnimation)
        .method("HitAnimation", &BeeControllers::HitAnimation)
        .method("HandleOnStopGameChanged", &BeeControllers::HandleOnStopGameChanged);
  }

 private:
  eng::Routine Swoop();
};

class WinStarsForBee : public SpawnStarsForWin {
  ENG_COMPONENT(WinStarsForBee, SpawnStarsForWin)
 public:
  void SpawnWinStar() override;
};
