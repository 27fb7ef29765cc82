// The idle sine bob of a character or item.
#pragma once

#include "engine/scene/component.h"
#include "framework/screens/ScreenInterfaces.h"

class CharacterFloating : public eng::Component, public IFloatingSwitch {
  ENG_COMPONENT(CharacterFloating, eng::Component)
 public:
  bool canFloat = false;
  void SetCanFloat(bool state) override { canFloat = state; }
};
