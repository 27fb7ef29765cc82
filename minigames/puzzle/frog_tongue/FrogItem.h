// A floating letter of the frog game, and the trigger that takes letters off beyond the right edge.
// FrogItem (a ClickableItem; slots DisableItem, EnableItem, the tap step, OnClicked, PlayAnimation):
// - EnableItem: answered and paused flags cleared, the floating child bobs at a speed in [2, 4],
//   local position (u, v, 0) with u, v in [0, 2] under its spawn point, activated.
// - Every frame unless paused or not animating: the position moves toward x + s x direction by
//   speed x dt (s in [0.8, 1.5] each frame, z 0); at |local x| >= 25 it stops.
// - A tap while active stops it and hands it to the frog (itemClicked, and a shot at it).
// OutOfScreenDestroyer: at its first frame it stands 2.5 beyond the right screen edge (y kept,
// z 0); a letter entering its trigger is reported to the manager and disabled.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "framework/bases/ClickableItem.h"

class CharacterFloating;

class FrogItem : public ClickableItem {
  ENG_COMPONENT(FrogItem, ClickableItem)
 public:
  std::shared_ptr<eng::AudioClip> audioClip;
  bool correctItem = false;
  bool checkedItem = false;
  bool pauseItem = false;
  bool canAnimate = true;
  int direction = 1;
  float speed = 3.0f;
  eng::Handle<CharacterFloating> characterFloating;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void update() override;

  // ---- virtual steps, in slot order (DisableItem and the tap step inherited) ----
  void EnableItem() override;
  void OnClicked() override;
  virtual void PlayAnimation();

  static void reflect(eng::ClassBuilder<FrogItem>& b) {
    b.method("EnableItem", &FrogItem::EnableItem)
        .method("OnClicked", &FrogItem::OnClicked)
        .method("PlayAnimation", &FrogItem::PlayAnimation);
  }

 private:
  CharacterFloating* Floating();
};

class OutOfScreenDestroyer : public eng::Component {
  ENG_COMPONENT(OutOfScreenDestroyer, eng::Component)
 public:
  void on_first_frame() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
};
