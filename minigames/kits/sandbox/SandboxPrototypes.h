// Small prototype scene components of the sandbox; no code uses them, a scene may carry them.
// - SandBox_HomeBtn.OnClicked: ignored while animating; scales to 0.95 over 0.2 s, waits 0.2 s,
//   back to 1 over 0.2 s, waits 0.2 s, then the scene's Sandbox_LevelManager (found by type)
//   LoadHomeScreen. OnNextClicked: its LoadNextScene.
// - Sandbox_LevelManager, when created: a = the main camera's aspect rounded to two decimals
//   (halves to even); a >= 2 with SceneToLoad Story or PhonicsGame sets the orthographic size 4.7,
//   then Story on a wide screen 4.44. LoadHomeScreen: SceneToLoad = LetterMenu and the hub's
//   ShowEndScreen(false, false, false, true); LoadNextScene: that ShowEndScreen alone. Either asks
//   for the end once per manager (a later press does nothing).
// - Sandbox_CameraProjectileFollow, every physics step while canFollow: the camera moves toward
//   (target x, target y, -10) by the fraction damping x step time. SetFollowTargetState(true) also
//   kills the camera's tweens and tweens its orthographic size to 6 over 0.6 s. PlayStageAnimation
//   does nothing on purpose, so the stage preview never runs.
// - Sandbox_IntroManager: Canvas is activated 10 s after the first frame.
// - Sandbox_GradientController, every frame: skyMat's "_color1" and "_color2" move 5 % of the way
//   toward topColor and bottomColor.
// - Sandbox_TweenPAth, first frame: a 5 s path tween of `target` through `points` (straight
//   segments), owned by its own object; at every waypoint change it logs "Waypoint index changed
//   to <i>" and pauses its object's tweens; a frame that finds continuePath set clears it and
//   resumes them. Our choice: the start (index 0) is no change and is not logged.
#pragma once

#include <vector>

#include "engine/core/enum.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "minigames/kits/hooks/EndOnce.h"

ENG_ENUM(SandboxSceneName, LetterMenu, PhonicsGame, LetterClipGame, MonsterJumping, RewardEgg, MonsterSliding, Tracing,
         FlashCards, Story)

class Sandbox_LevelManager : public eng::Component {
  ENG_COMPONENT(Sandbox_LevelManager, eng::Component)
 public:
  using SceneName = SandboxSceneName;
  SceneName SceneToLoad = SceneName::LetterMenu;
  float loadingDelay = 1.3f;  // not read
  void describe(eng::FieldBinder& b) override {
    b.field("SceneToLoad", SceneToLoad);
    b.field("loadingDelay", loadingDelay);
  }
  void on_create() override;
  void LoadHomeScreen();
  void LoadNextScene();
  static void reflect(eng::ClassBuilder<Sandbox_LevelManager>& b) {
    b.method("LoadHomeScreen", &Sandbox_LevelManager::LoadHomeScreen)
        .method("LoadNextScene", &Sandbox_LevelManager::LoadNextScene);
  }

 private:
  kits::EndOnce end_;
};

class SandBox_HomeBtn : public eng::Component {
  ENG_COMPONENT(SandBox_HomeBtn, eng::Component)
 public:
  bool isAnimating = false;
  void describe(eng::FieldBinder& b) override { b.field("isAnimating", isAnimating); }
  void OnClicked();
  void OnNextClicked();
  static void reflect(eng::ClassBuilder<SandBox_HomeBtn>& b) {
    b.method("OnClicked", &SandBox_HomeBtn::OnClicked).method("OnNextClicked", &SandBox_HomeBtn::OnNextClicked);
  }

 private:
  eng::Routine Press();
};

class Sandbox_CameraProjectileFollow : public eng::Component {
  ENG_COMPONENT(Sandbox_CameraProjectileFollow, eng::Component)
 public:
  bool canFollow = false;
  float damping = 1.4f;
  eng::Handle<eng::Transform> target, stagePreview, levelPreview;
  eng::Handle<eng::Camera> gameCamera;
  void describe(eng::FieldBinder& b) override;
  void on_create() override { gameCamera = eng::handle_of(object()->get_component<eng::Camera>()); }
  void on_physics_step() override;
  void SetFollowTargetState(bool state);
  void PlayStageAnimation() {}
  static void reflect(eng::ClassBuilder<Sandbox_CameraProjectileFollow>& b) {
    b.method("SetFollowTargetState", &Sandbox_CameraProjectileFollow::SetFollowTargetState)
        .method("PlayStageAnimation", &Sandbox_CameraProjectileFollow::PlayStageAnimation);
  }
};

class Sandbox_IntroManager : public eng::Component {
  ENG_COMPONENT(Sandbox_IntroManager, eng::Component)
 public:
  eng::Handle<eng::Object> Canvas;
  std::vector<eng::Handle<eng::Object>> parts;  // not read
  float partDelay = 0.0f;                       // not read
  int counter = 0;                              // not read
  void describe(eng::FieldBinder& b) override {
    b.field("Canvas", Canvas);
    b.field("parts", parts);
    b.field("partDelay", partDelay);
    b.field("counter", counter);
  }
  void on_first_frame() override { start_routine(ShowCanvas()); }

 private:
  eng::Routine ShowCanvas();
};

class Sandbox_TweenPAth : public eng::Component {
  ENG_COMPONENT(Sandbox_TweenPAth, eng::Component)
 public:
  eng::Handle<eng::Transform> target;
  std::vector<eng::Vec3> points;
  bool continuePath = false;
  void describe(eng::FieldBinder& b) override {
    b.field("target", target);
    b.field("points", points);
    b.field("continuePath", continuePath);
  }
  void on_first_frame() override;
  void update() override;
};

class Sandbox_GradientController : public eng::Component {
  ENG_COMPONENT(Sandbox_GradientController, eng::Component)
 public:
  eng::Color topColor = eng::Color::white();
  eng::Color bottomColor = eng::Color::white();
  std::shared_ptr<eng::Material> skyMat;
  void describe(eng::FieldBinder& b) override {
    b.field("topColor", topColor);
    b.field("bottomColor", bottomColor);
    b.field("skyMat", skyMat);
  }
  void update() override {
    if (!skyMat) return;
    skyMat->set_color("_color1", eng::lerp(skyMat->get_color("_color1"), topColor, 0.05f));
    skyMat->set_color("_color2", eng::lerp(skyMat->get_color("_color2"), bottomColor, 0.05f));
  }
};
