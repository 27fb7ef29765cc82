// One island of the main-menu map, as far as the framework reaches it.
#pragma once

#include "engine/scene/component.h"

class LetterIsland : public eng::Component {
  ENG_COMPONENT(LetterIsland, eng::Component)
 public:
  int islandId = 0;
  virtual void SetLetterClickState(bool state) { (void)state; }
};
