// A costume on the shelf: pressed, it comes to the front (order 10) and follows the finger; the
// avatar's drop zone puts it on at first contact; released elsewhere it flies home (0.3 s after a
// 0.2 s pause). Presses are ignored while frozen or while an egg is filled or hatched.
#pragma once

#include <memory>
#include <vector>

#include "framework/bases/DraggableItem.h"
#include "lessons/reward/MonsterAvatar.h"

namespace eng {
class AudioClip;
class AudioSource;
class SpriteRenderer;
}  // namespace eng
class RewardController;

class RewardDraggable : public Vennrit::DraggableItem {
  ENG_COMPONENT(RewardDraggable, Vennrit::DraggableItem)
 public:
  std::vector<std::shared_ptr<eng::AudioClip>> sfx;
  MonsterAvatar::CostumeType costumeType = MonsterAvatar::CostumeType::Hat;
  eng::Handle<eng::SpriteRenderer> spriteRenderer;
  int originalOrder = 0;
  eng::Handle<eng::AudioSource> audioSource;
  eng::Handle<RewardController> rewardController;
  bool freeze = false;
  bool isTutorialItem = false;

  void describe(eng::FieldBinder& b) override;
  void DisableItem() override;
  void on_create() override;
  void update() override;
  void ResetPosition(bool localPosition, bool tween, float resetSpeed, eng::Ease ease, float delay,
                     std::function<void()> onResetCompleted) override;
  void on_pointer_press() override;
  void on_pointer_release() override;
  void OnResetCompleted() override;

  void PlaySfx(const std::shared_ptr<eng::AudioClip>& clip);
  void ResetDraggable();
  void SetScroll(bool state);
  void SetDraggableFreezeState(bool state);
  // The sorting order it had on creation, as after a release.
  void RestoreOrder();

  static void reflect(eng::ClassBuilder<RewardDraggable>& b) {
    b.method("ResetDraggable", &RewardDraggable::ResetDraggable)
        .method("SetScroll", &RewardDraggable::SetScroll)
        .method("SetDraggableFreezeState", &RewardDraggable::SetDraggableFreezeState);
  }

 private:
  RewardController* Controller();
  bool ColliderOn() const;
  void SetCollider(bool on);
};
