// The sample drivers of the kit sample scenes: the little code a real game would have, so each
// sample can be played with the mouse and won or walked through by a script.
// - KitSampleCardTap (on a tappable card with a 2D collider and an AnswerType): a tap plays the
//   card's answer sound (AnswerType.PlaySoundAnswer), the scene SoundManager's right or wrong
//   effect, the scene ParticleManager's right or wrong particle at the card, the card's own poof
//   (the star poof riding the card when right, the plain poof when wrong) and CameraShake.Ins's
//   Shake(0.12, 0.3). Each service is used when present; one info line names the card, right or
//   wrong, and what was done, so scripted runs can read the effects from the trace.
// - KitSampleToggle.Toggle switches the enabled flag of its `target` component (the camera's blur).
// - KitSampleStartLog subscribes to the scene's EventStartGame when created and logs
//   "Start signal <n>" at info level each time it is raised.
// - KitSampleLauncherDriver (with `launcher`, `marker`, `cloudPath`): a press on the screen that no UI
//   element takes, while the launcher can fire, moves `marker` (activated) to the pressed world
//   point and fires the ball at it to arrive in 1 s; 1.5 s after a fire the ball is put back
//   (ResetProjectilePosition); both are logged at info ("fired at (x, y)", "ball back"). A press
//   while the ball flies does nothing. ContinuePath sets the path tween's continuePath.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "minigames/kits/sandbox/SandboxPrototypes.h"
#include "minigames/kits/sandbox/Sandbox_MonsterTrajectory.h"

class KitSampleCardTap : public eng::Component {
  ENG_COMPONENT(KitSampleCardTap, eng::Component)
 public:
  static constexpr float kShakeDuration = 0.12f, kShakeMagnitude = 0.3f;
  bool wants_pointer() const override { return true; }
  void on_pointer_tap() override { Tap(); }
  void Tap();
  static void reflect(eng::ClassBuilder<KitSampleCardTap>& b) { b.method("Tap", &KitSampleCardTap::Tap); }
};

class KitSampleToggle : public eng::Component {
  ENG_COMPONENT(KitSampleToggle, eng::Component)
 public:
  eng::Handle<eng::Component> target;
  void describe(eng::FieldBinder& b) override { b.field("target", target); }
  void Toggle();
  static void reflect(eng::ClassBuilder<KitSampleToggle>& b) { b.method("Toggle", &KitSampleToggle::Toggle); }
};

class KitSampleStartLog : public eng::Component {
  ENG_COMPONENT(KitSampleStartLog, eng::Component)
 public:
  void on_create() override;
};

class KitSampleLauncherDriver : public eng::Component {
  ENG_COMPONENT(KitSampleLauncherDriver, eng::Component)
 public:
  static constexpr float kFlightTime = 1.0f, kResetAfter = 1.5f;
  eng::Handle<Sandbox_MonsterTrajectory> launcher;
  eng::Handle<eng::Object> marker;
  eng::Handle<Sandbox_TweenPAth> cloudPath;
  void describe(eng::FieldBinder& b) override {
    b.field("launcher", launcher);
    b.field("marker", marker);
    b.field("cloudPath", cloudPath);
  }
  void update() override;
  // Fires at a world point (what a press does); false when the launcher cannot fire now.
  bool FireAt(eng::Vec2 point);
  void ResetBall();
  void ContinuePath();
  static void reflect(eng::ClassBuilder<KitSampleLauncherDriver>& b) {
    b.method("ResetBall", &KitSampleLauncherDriver::ResetBall).method("ContinuePath", &KitSampleLauncherDriver::ContinuePath);
  }
};
