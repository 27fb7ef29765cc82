// An empty component of the cow mouths scene: no fields, and its steps do nothing.
#pragma once

#include "engine/scene/component.h"

class Game1ManagerNoun : public eng::Component {
  ENG_COMPONENT(Game1ManagerNoun, eng::Component)
};
