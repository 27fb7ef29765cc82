/*
 * Holds the parts around the cannon's manager: a meter that turns the length of a press into a
 * fill, a mover that blends the camera between presets, and barrels that react to what enters
 * them. The manager reads the fill at the lift, asks for the camera moves and re-arms the barrels
 * between shots. In return the meter obeys the manager's static flags, and a barrel calls the
 * manager to end the monster's spin.
 */
#include "minigames/puzzle/cannon/MeemCannon_Parts.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "framework/utils/CameraUtils.h"
#include "minigames/puzzle/cannon/MeemCannon_GameManager.h"

// ---- the power meter ----

void MeemCannon_PowerMeterController::describe(eng::FieldBinder& b) {
  b.field("fillUpSpeed", fillUpSpeed);
  b.field("offSet", offSet);
  b.field("pitchModifier", pitchModifier);
  b.field("playSoundEach", playSoundEach);
  b.field("baseImage", baseImage);
  b.field("fillImage", fillImage);
  b.field("bleepSingle", bleepSingle);
}

float MeemCannon_PowerMeterController::Fill() const {
  eng::Image* f = fillImage.get();
  return f ? f->fill_amount() : 0.0f;
}

// Each upper bound belongs to the lower barrel: 0.38 gives 0, 0.5 gives 1 and 0.66 gives 2. As the
// fill moves at a steady rate, the bands get 0.38, 0.27 and 0.35 of each sweep, which makes the
// middle barrel the hardest to time.
int MeemCannon_PowerMeterController::TargetOfFill(float fill) {
  if (fill <= 0.38f) return 0;
  if (fill <= 0.65f) return 1;
  return 2;
}

int MeemCannon_PowerMeterController::FetchPowerMeterResult(bool) { return TargetOfFill(Fill()); }

// Only the frame's scale changes; the fill amount stays until the next press.
void MeemCannon_PowerMeterController::Reset() {
  if (eng::Object* frame = baseImage.get()) frame->transform().set_local_scale({0, 0, 0});
}

void MeemCannon_PowerMeterController::update() {
  if (MeemCannon_GameManager::gameEnded || MeemCannon_GameManager::shootingInProgress) return;
  const eng::Input& in = eng::Input::get();
  const float now = eng::Time::now();
  eng::Image* fill = fillImage.get();
  if (in.pressed()) {
    if (eng::Object* frame = baseImage.get()) {
      const eng::Vec2 px = in.press_position() + offSet;
      const eng::Vec3 w = Vennrit::Utils::CameraUtils::GetWorldPositionFromScreenPos({px.x, px.y, 0});
      eng::RectTransform(*frame).set_anchored_position({w.x, w.y});
      if (eng::ClipAnimation* show = frame->get_component<eng::ClipAnimation>()) show->play();
    }
    if (fill) fill->set_fill_amount(0);
    // Until this moment passes, the held branch below returns early and the fill stays at 0.
    startTime = now + 0.25f;
  }
  if (!in.held() && !in.pressed()) return;
  if (now <= startTime) return;
  // With fillUpSpeed 1, a finger held 1.3 s past startTime is on the way down at 0.7, which is
  // barrel 2.
  const float amount = eng::ping_pong((now - startTime) * fillUpSpeed, 1.0f);
  if (fill) fill->set_fill_amount(amount);
  if (now > playNextSound) {
    if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) {
      // With pitchModifier 2 the pitch climbs from 1 when empty to 1.5 when full. The modifier
      // must not be 0.
      a->set_pitch(amount / pitchModifier + 1.0f);
      if (bleepSingle) a->play_one_shot(bleepSingle);
    }
    playNextSound = now + playSoundEach;
  }
}

// ---- the camera mover ----

void MeemCannon_CameraController::describe(eng::FieldBinder& b) {
  b.field("preset1", preset1);
  b.field("preset2", preset2);
  b.field("transitionCurve", transitionCurve);
}

eng::Camera* MeemCannon_CameraController::Cam() { return object()->get_component<eng::Camera>(); }

// Records the home view that the manager returns to between shots. It comes from the scene, so it
// is not a bound field.
void MeemCannon_CameraController::on_first_frame() {
  eng::Camera* cam = Cam();
  if (cam) defaultPreset.orthographicSize = cam->orthographic_size();
  defaultPreset.position = transform().position().xy();
}

eng::Routine MeemCannon_CameraController::TransitionToPreset(cameraEventPreset preset, float transitionDuration) {
  eng::Camera* cam = Cam();
  const float size0 = cam ? cam->orthographic_size() : preset.orthographicSize;
  const eng::Vec2 pos0 = transform().position().xy();
  float elapsed = 0;
  // The duration is tested first, so a duration of 0 never reaches the division and leaves the
  // camera as it is. Both ends of the blend are fixed before the loop, so frames do not compound.
  while (transitionDuration > 0 && elapsed / transitionDuration <= 1.0f) {
    const float a = eng::clamp01(transitionCurve.evaluate(elapsed / transitionDuration));
    if (eng::Camera* c = Cam()) c->set_orthographic_size(eng::lerp(size0, preset.orthographicSize, a));
    const eng::Vec2 p = eng::lerp(pos0, preset.position, a);
    transform().set_position({p.x, p.y, -10.0f});
    elapsed += eng::Time::dt();
    co_await eng::NextFrame{};
  }
}

// A blend already running is not stopped, and two at once would both write the camera. Within one
// shot the moves start at least 1.5 s apart, against blends of 0.5 s.
void MeemCannon_CameraController::TransitionCameraToPreset(cameraEventPreset preset, float transitionDuration) {
  start_routine(TransitionToPreset(preset, transitionDuration));
}

// ---- a barrel ----

void MeemCannon_Barrel::describe(eng::FieldBinder& b) {
  b.field("colliderToEnableOnTrigger", colliderToEnableOnTrigger);
  b.field("playedAnimation", playedAnimation);
}

void MeemCannon_Barrel::on_trigger_enter(const eng::ContactInfo&) {
  // Done ahead of the playedAnimation check, so later entries switch the collider on too.
  if (eng::Collider* c = colliderToEnableOnTrigger.get()) c->set_enabled(true);
  if (playedAnimation) return;
  if (eng::ClipAnimation* a = object()->get_component_in_children<eng::ClipAnimation>()) a->play();
  if (MeemCannon_GameManager* m = eng::world().find_first<MeemCannon_GameManager>()) m->StopSpinAnimation();
  playedAnimation = true;
}

void MeemCannon_Barrel::Reset() {
  playedAnimation = false;
  if (eng::Collider* c = colliderToEnableOnTrigger.get()) c->set_enabled(false);
}
