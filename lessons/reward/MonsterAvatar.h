// The costume avatar; the HUD monster dresses it before every appearance.
#pragma once

#include "engine/core/enum.h"
#include "engine/scene/component.h"
#include "framework/screens/ScreenInterfaces.h"

class MonsterAvatar : public eng::Component, public IAvatarDressing {
  ENG_COMPONENT(MonsterAvatar, eng::Component)
 public:
  ENG_NESTED_ENUM(CostumeType, Hat, Eye, Mouth, Chest)
  // Shows the costumes worn in the saved progress.
  void LoadSavedProgress() override {}
};
