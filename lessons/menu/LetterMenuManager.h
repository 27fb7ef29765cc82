// The main menu's manager, as far as the hub reaches it: the island navigation.
#pragma once

#include "engine/scene/component.h"

class LetterMenuManager : public eng::Component {
  ENG_COMPONENT(LetterMenuManager, eng::Component)
 public:
  virtual void ToNextIsland() {}
  virtual void ToPrevIsland() {}
};
