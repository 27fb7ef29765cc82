// A letter button of an island on the main-menu map, as far as the framework reaches it: the
// button animator recognises a letter by this component.
#pragma once

#include "engine/scene/component.h"

class Letter : public eng::Component {
  ENG_COMPONENT(Letter, eng::Component)
};
