// The item bubbles game: tapping an animated item of the picture releases a pack of letter bubbles
// (the letter and one to three wrong ones, more as the game goes on) that float up and sideways;
// the child taps the bubbles of the letter; the eighth right bubble ends the game.
// - Hints: the first 4 s after play starts, then every 6 s, never the same item twice in a row.
//   With fewer than two items the hint plays item 0 (none without items), never an endless draw.
// - First visit: the instruction through the hub (0.5, clip, 0.5) with the completion step as its
//   callback; without an audio source on the controller the completion step runs at once.
// - The eighth right bubble fades the main camera's audio out over 0.5 s and asks for the end
//   screen 1.5 s later, once; taps on items and bubbles are ignored from then on.
// - Our choice: the wrong-answer effect hides itself after its animation (0.6 s), so every wrong
//   tap shows it. A bubble may be drawn by several pictures (its letter over a ring): they keep
//   their order among themselves, the topmost just under the item's clip, and a tap hides them all.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/bases/ClickableItem.h"
#include "framework/bases/IAspectRatio.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class Camera;
class Prefab;
class RigidBody;
}  // namespace eng
class GafClip;
class ThaaAnimatedItem;
class ThaaItem;

class ThaaGame2Controller : public eng::Component, public IAspectRatio {
  ENG_COMPONENT(ThaaGame2Controller, eng::Component)
 public:
  static ThaaGame2Controller* Instance();

  std::shared_ptr<eng::AudioClip> tutorial;
  std::shared_ptr<eng::Prefab> wrongEffect;
  eng::Handle<eng::Object> wrongEffectObj;
  std::vector<std::shared_ptr<eng::Prefab>> prefabs;
  int correctCounter = 0;
  std::vector<eng::Handle<ThaaAnimatedItem>> animatedItems;
  float waitTime = 0;
  float startTime = 4;
  int mostRecentRandom = 0;
  bool isGameCompleted = false;
  eng::Handle<eng::Camera> gameCamera;
  bool gameStarted = false;
  bool animatedItemInAction = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void on_disable() override;
  void update() override;

  void FixScreenRatio() override;
  void OnAnimatedItemClicked(ThaaAnimatedItem* thaaAnimatedItem);
  void OnItemClicked(ThaaItem* thaaItem);
  bool IsGameCompleted() const { return isGameCompleted; }
  void Instance_OnTutorialSkipped();
  eng::Routine ReleaseBubbles(eng::Handle<ThaaAnimatedItem> item);
  eng::Routine EndRoutine();

  static void reflect(eng::ClassBuilder<ThaaGame2Controller>& b) {
    b.method("FixScreenRatio", &ThaaGame2Controller::FixScreenRatio)
        .method("Instance_OnTutorialSkipped", &ThaaGame2Controller::Instance_OnTutorialSkipped);
  }

 private:
  eng::Routine Instruction();
  void CompleteInstruction();
  void PlayHint();
  ThaaItem* MakeBubble(const std::shared_ptr<eng::Prefab>& p, ThaaAnimatedItem* item, eng::Vec2 impulse);
  static inline eng::Handle<ThaaGame2Controller> instance_;
  SkipSubscription skip_;
  kits::EndOnce end_;
};

class ThaaAnimatedItem : public ClickableItem {
  ENG_COMPONENT(ThaaAnimatedItem, ClickableItem)
 public:
  float targetScale = 0.6f;
  bool clickable = true;
  eng::RoutineHandle clickIEnumerator;
  eng::Handle<GafClip> gafClip;
  bool isLeftSide = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void OnClicked() override;
  void PlayAnimation();
  float GetTargetScale() const { return targetScale; }
  int GetSortingLayerOrder() const;
  eng::Routine ReEnable();
};

class ThaaItem : public ClickableItem {
  ENG_COMPONENT(ThaaItem, ClickableItem)
 public:
  bool correct = false;
  std::shared_ptr<eng::AudioClip> letterAudio;
  eng::Handle<eng::RigidBody> rigidbody2DRef;
  eng::Handle<eng::AudioSource> audioSource;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_enable() override;
  void OnClicked() override;
  void EnableItem() override;
  void DisableItem() override;
};

// Marks the edges of the picture; it has no behaviour of its own.
class ThaaEdgeDetection : public eng::Component {
  ENG_COMPONENT(ThaaEdgeDetection, eng::Component)
};
