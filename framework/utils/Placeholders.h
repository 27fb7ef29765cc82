// Empty components that scene data may carry; they have no fields and no behaviour.
#pragma once

#include "engine/scene/component.h"

class Egnor : public eng::Component {
  ENG_COMPONENT(Egnor, eng::Component)
};
class EndlessTree : public eng::Component {
  ENG_COMPONENT(EndlessTree, eng::Component)
};
class FacebookController : public eng::Component {
  ENG_COMPONENT(FacebookController, eng::Component)
};
class PEDestoryTimed : public eng::Component {
  ENG_COMPONENT(PEDestoryTimed, eng::Component)
};
class UIController : public eng::Component {
  ENG_COMPONENT(UIController, eng::Component)
};
// A plain class, not a component.
class FacebookHandler {};
