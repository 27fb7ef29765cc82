// The hive's state machine wrapper with its collect effect.
// - When created (after the base step) a hidden first copy of collectParticle is made unless
//   particleInstance is already set; InitialScale is its local x scale.
// - OnReachedHive sets "OnCollect". OnCollect(start, speed, colour) runs PlayCollectEffect: a new
//   copy (ParticleTimer.timer = speed x 0.5, the colour, InitialScale) at (start, z 10) moves with
//   in-back easing over speed s to the top-right corner - (1, 1) at z 10 and shrinks to 0 over
//   speed + 2 s; "OnCollect" at speed - 0.5 s, the copy destroyed 0.5 s later.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "framework/bases/AnimatorController.h"

class HiveController : public Vennrit::AnimatorController {
  ENG_COMPONENT(HiveController, Vennrit::AnimatorController)
 public:
  int onCollectHash = 0;
  eng::Handle<eng::Object> collectParticle;
  eng::Handle<eng::Object> particleInstance;
  float InitialScale = 1.0f;

  HiveController();
  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void OnReachedHive();
  void OnCollect(eng::Vec2 startPos, float speed, eng::Color color);
  static void reflect(eng::ClassBuilder<HiveController>& b) { b.method("OnReachedHive", &HiveController::OnReachedHive); }

 private:
  eng::Routine PlayCollectEffect(eng::Vec2 startPos, float speed, eng::Color color);
};
