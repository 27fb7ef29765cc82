// The cannon game's meter, camera mover and barrels.
// MeemCannon_PowerMeterController, every frame unless the game has ended or the input is closed:
// - a press places the frame at the world point of (touch + offSet), plays its showing animation,
//   sets the fill to 0 and starts filling 0.25 s later;
// - while held: fill = ping-pong((now - startTime) x fillUpSpeed, 1), and a bleep every
//   playSoundEach s at pitch fill / pitchModifier + 1. Times are game time.
// - Reset hides the frame (local scale zero). TargetOfFill: up to 0.38 -> 0, up to 0.65 -> 1, else 2.
// MeemCannon_CameraController: defaultPreset is the camera's size and (x, y) at its first frame.
// TransitionToPreset blends size and position from where they are by transitionCurve(elapsed /
// duration), clamped, every frame while elapsed / duration <= 1 (no final step at 1, z -10).
// MeemCannon_Barrel: anything entering its trigger switches colliderToEnableOnTrigger on; the first
// entry since the last Reset plays the barrel's animation and stops the monster's spin.
#pragma once

#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "engine/ui/graphics.h"

namespace eng {
class Camera;
}

class MeemCannon_PowerMeterController : public eng::Component {
  ENG_COMPONENT(MeemCannon_PowerMeterController, eng::Component)
 public:
  float fillUpSpeed = 1.0f;
  eng::Vec2 offSet{};
  float pitchModifier = 2.0f;
  float playSoundEach = 0.065f;
  eng::Handle<eng::Object> baseImage;
  eng::Handle<eng::Image> fillImage;
  std::shared_ptr<eng::AudioClip> bleepSingle;
  float startTime = 0;
  float playNextSound = 0;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  void Reset();
  int FetchPowerMeterResult(bool pause);
  float Fill() const;
  static int TargetOfFill(float fill);
  static void reflect(eng::ClassBuilder<MeemCannon_PowerMeterController>& b) {
    b.method("Reset", &MeemCannon_PowerMeterController::Reset);
  }
};

class MeemCannon_CameraController : public eng::Component {
  ENG_COMPONENT(MeemCannon_CameraController, eng::Component)
 public:
  struct cameraEventPreset {
    float orthographicSize = 5;
    eng::Vec2 position{};
    void describe(eng::FieldBinder& b) {
      b.field("orthographicSize", orthographicSize);
      b.field("position", position);
    }
  };
  cameraEventPreset preset1, preset2, defaultPreset;
  eng::AnimationCurve transitionCurve = eng::AnimationCurve::linear(0, 0, 1, 1);

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  eng::Routine TransitionToPreset(cameraEventPreset preset, float transitionDuration);
  void TransitionCameraToPreset(cameraEventPreset preset, float transitionDuration);

 private:
  eng::Camera* Cam();
};

class MeemCannon_Barrel : public eng::Component {
  ENG_COMPONENT(MeemCannon_Barrel, eng::Component)
 public:
  eng::Handle<eng::Collider> colliderToEnableOnTrigger;
  bool playedAnimation = false;

  void describe(eng::FieldBinder& b) override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
  void Reset();
  static void reflect(eng::ClassBuilder<MeemCannon_Barrel>& b) { b.method("Reset", &MeemCannon_Barrel::Reset); }
};
