// The take-off control of one costume slot. Our choice: its tap also presses the button animator
// on its object, whose callBackFn carries the scene's binding to MonsterAvatar.OnResetElementClicked.
#pragma once

#include "framework/bases/ClickableItem.h"
#include "lessons/reward/MonsterAvatar.h"

namespace eng {
class Transform;
}

class ResetReward : public ClickableItem {
  ENG_COMPONENT(ResetReward, ClickableItem)
 public:
  MonsterAvatar::CostumeType costumeType = MonsterAvatar::CostumeType::Hat;
  eng::Handle<eng::Transform> startPoint;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_pointer_tap() override;
  void OnClicked() override {}
};
