// The map camera: every camera move of the main menu. A travel zooms out, swings toward the next
// island, blends the sky, and glides onto the island with the monster riding along and the travel
// sound playing; a focus puts the camera on an island at once; the zoom into an opened island fades
// the view to the cover sprite. Each arrival is stored as the island progress.
// - The travel's glide is started while the swing still runs: both write the camera's position
//   each frame and the later-created glide wins, so from 1.4 s on the camera heads for the island.
// - Arrival runs half-way through the glide: the travel sound fades out in 0.7 s and is stopped,
//   the monster returns to its resting x, the callback runs, then the island progress is stored.
// - A travel without an island is logged once and ends at once, calling nothing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"
#include "framework/bases/IAspectRatio.h"

namespace eng {
class AudioClip;
class AudioSource;
class Camera;
class Object;
class SpriteRenderer;
}  // namespace eng
class LetterIsland;
class SkyGradientController;

class MainMenuCamera : public eng::Component, public IAspectRatio {
  ENG_COMPONENT(MainMenuCamera, eng::Component)
 public:
  using IslandAction = std::function<void(LetterIsland*)>;

  eng::Handle<eng::Object> Monsterfloating;
  std::vector<std::shared_ptr<eng::AudioClip>> monsterFloatingSfx;
  eng::Handle<eng::SpriteRenderer> fadeSprite;
  eng::Handle<eng::Camera> cameraRef;
  float originalOrthoSize = 5.0f;
  float zoomOutAmount = 10.0f;
  float localX = 0.0f;
  float cachedAudioVolumeLevel = 1.0f;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void FixScreenRatio() override;

  // Timed: start with start_routine.
  eng::Routine MoveToIsland(LetterIsland* island, IslandAction action, int direction, float transitionDuration,
                            bool external);
  eng::Routine FocusOnSavedIsland(float startDelay, LetterIsland* savedIsland);

  void MoveMonster(eng::Vec3 target, float speed, eng::Ease ease);
  void SetFloatingMonsterSate(bool state);
  void SetCameraOrthoSize(float orthoSize, float speed);
  void FadeInCamera(bool animated);
  void FadeOutCamera(float fadeSpeed, bool animated);
  void OnIslandReached();
  static void reflect(eng::ClassBuilder<MainMenuCamera>& b) {
    b.method("SetFloatingMonsterSate", &MainMenuCamera::SetFloatingMonsterSate)
        .method("FadeInCamera", &MainMenuCamera::FadeInCamera)
        .method("OnIslandReached", &MainMenuCamera::OnIslandReached);
  }

 private:
  eng::AudioSource* MonsterAudio() const;
  void SetCoverAlpha(float alpha);
  eng::Handle<SkyGradientController> sky_;
};
