/*
 * Implements small sandbox components that mostly run on timed tweens and routines. The home
 * button plays its press animation and then calls the scene's level manager, which requests the
 * end screen through its EndOnce member. The camera follower moves its transform in physics steps
 * but tweens its zoom, and the path component pauses and resumes its tween through its own object.
 */
#include "minigames/kits/sandbox/SandboxPrototypes.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/utils/CameraUtils.h"

using Vennrit::Utils::CameraUtils;

void Sandbox_LevelManager::on_create() {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  const float a = CameraUtils::RoundAspect(cam->aspect());
  if (a >= 2.0f && (SceneToLoad == SceneName::Story || SceneToLoad == SceneName::PhonicsGame))
    cam->set_orthographic_size(4.7f);
  // Must come after the check above: a wide Story screen can match both, and the later write,
  // 4.44, wins.
  if (SceneToLoad == SceneName::Story && CameraUtils::IsWideWidthScreen()) cam->set_orthographic_size(4.44f);
}

void Sandbox_LevelManager::LoadHomeScreen() {
  SceneToLoad = SceneName::LetterMenu;
  LoadNextScene();
}

void Sandbox_LevelManager::LoadNextScene() {
  end_.End({.showMonster = true, .music = kits::EndOnce::Music::Keep});
}

void SandBox_HomeBtn::OnClicked() {
  if (isAnimating) return;
  isAnimating = true;
  start_routine(Press());
}

eng::Routine SandBox_HomeBtn::Press() {
  eng::tweens().scale(transform(), 0.95f, 0.2f);
  // The wait equals the tween's length, so the shrink has run its course before the scale back
  // starts.
  co_await eng::Seconds{0.2};
  eng::tweens().scale(transform(), 1.0f, 0.2f);
  co_await eng::Seconds{0.2};
  isAnimating = false;
  if (auto* lm = eng::World::current()->find_first<Sandbox_LevelManager>()) lm->LoadHomeScreen();
}

void SandBox_HomeBtn::OnNextClicked() {
  if (auto* lm = eng::World::current()->find_first<Sandbox_LevelManager>()) lm->LoadNextScene();
}

void Sandbox_CameraProjectileFollow::describe(eng::FieldBinder& b) {
  b.field("canFollow", canFollow);
  b.field("damping", damping);
  b.field("target", target);
  b.field("stagePreview", stagePreview);
  b.field("levelPreview", levelPreview);
}

void Sandbox_CameraProjectileFollow::on_physics_step() {
  eng::Transform* t = target.get();
  if (!canFollow || !t) return;
  const eng::Vec3 p = transform().position();
  const eng::Vec3 goal{t->position().x, t->position().y, -10.0f};
  // Moves by a fraction of the remaining gap, so the camera slows as it closes in: with damping
  // 1.4 and a 0.02 s step it covers 2.8 % of the gap, or 0.28 of a gap of 10.
  transform().set_position(p + (goal - p) * (damping * eng::Time::step_time()));
}

void Sandbox_CameraProjectileFollow::SetFollowTargetState(bool state) {
  canFollow = state;
  if (!state) return;
  eng::Camera* cam = gameCamera.get();
  if (!cam) return;
  // An older tween on the camera or its transform would keep writing size or position against the
  // new zoom and the follow step. The zoom tween below is keyed to cam, so a repeated call
  // replaces it too. Passing false returns earlier and leaves a running zoom alone.
  eng::tweens().kill_target(cam);
  eng::tweens().kill_target(&transform());
  eng::tweens().value(
      cam, [cam] { return cam->orthographic_size(); }, [cam](float v) { cam->set_orthographic_size(v); }, 6.0f, 0.6f);
}

eng::Routine Sandbox_IntroManager::ShowCanvas() {
  co_await eng::Seconds{10.0};
  // The handle is resolved after the wait, so a canvas that is gone by then is skipped.
  if (eng::Object* c = Canvas.get()) c->set_active(true);
}

void Sandbox_TweenPAth::on_first_frame() {
  eng::Transform* t = target.get();
  if (!t || points.empty()) return;
  eng::Object* own = object();
  // The tween moves `target` but is keyed to this component's object, which is the key that
  // pause_target here and resume_target in update use.
  eng::tweens().path(*t, points, 5.0f).target(own).on_waypoint([own](int i) {
    if (i == 0) return;
    eng::log_info("Waypoint index changed to " + std::to_string(i));
    eng::tweens().pause_target(own);
  });
}

void Sandbox_TweenPAth::update() {
  if (!continuePath) return;
  // Clearing the flag first makes each request count once: after a pause at waypoint 1, one
  // request runs the path to waypoint 2, where it pauses again.
  continuePath = false;
  eng::tweens().resume_target(object());
}
