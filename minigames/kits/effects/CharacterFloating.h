// The idle sine bob of a character or item.
#pragma once

#include "engine/scene/component.h"

class CharacterFloating : public eng::Component {
  ENG_COMPONENT(CharacterFloating, eng::Component)
 public:
  bool canFloat = false;
};
