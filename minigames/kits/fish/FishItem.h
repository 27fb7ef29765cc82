// A swimming letter of the fish family (a tapped item).
// - Created: its CharacterFloating bobs at a random speed in [0.5, 3] (with limitedSpeed set: speed
//   in [0.7, 1.2], amplitude in [0.8, 1.3]).
// - EnableItem: swims right, or left (mirrored) under a spawn point marked IsRight; placed at a
//   random local (x in [0, 2], y in [-3, 3]) and activated.
// - Every frame, unless paused: position moves toward x + w x swimingDirection by speed x dt, w random
//   in [0.6, 2] each frame. The demonstration letter stops once 6 to 10 units from its spawn point.
// - A tap (while isFood and the game is not completed) reaches the controller; "ResetCollider" 1 s
//   later switches the collider back on while the letter is active.
// Our choice: a letter more than 3 units beyond the screen edge it swims toward is destroyed (never
// the demonstration letter nor the letter being eaten), so the scene does not gain an object with
// every spawn.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/field_binder.h"
#include "framework/bases/ClickableItem.h"

class CharacterFloating;

class FishItem : public ClickableItem {
  ENG_COMPONENT(FishItem, ClickableItem)
 public:
  bool isCorrect = false;
  bool isFood = true;
  bool canAnimate = true;
  float speed = 2.0f;
  float limitedSpeed = -1.0f;
  int swimingDirection = 1;
  bool hasFlippedSprite = false;
  std::shared_ptr<eng::Sprite> flippedSprite;
  bool isTutorialFish = false;
  bool pauseFish = false;
  std::shared_ptr<eng::AudioClip> letterSfx;
  eng::Handle<CharacterFloating> characterFloating;
  bool canFloatOnY = true;

  void describe(eng::FieldBinder& b) override;

  // ---- virtual steps, in slot order (DisableItem and the tap step inherited) ----
  void EnableItem() override;
  void OnClicked() override;
  void on_create() override;
  virtual void ResetCollider();
  void update() override;
  virtual void PlayAnimation();

  void EatAnimation() { speed = 0.3f; }
  eng::Routine PauseAfterAwhile(float delay);
  void StartPauseAfterAwhile(float delay) { start_routine(PauseAfterAwhile(delay)); }
  static void reflect(eng::ClassBuilder<FishItem>& b);

 private:
  // Past the far screen edge by more than 3 units, and neither the demonstration letter nor the
  // eater's target.
  bool SwamAway() const;
};
