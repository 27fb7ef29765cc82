// The sky of one island: the top and bottom colours of the map's gradient.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class SkyGradient : public eng::Component {
  ENG_COMPONENT(SkyGradient, eng::Component)
 public:
  eng::Color topColor = eng::Color::white();
  eng::Color bottomColor = eng::Color::white();
  void describe(eng::FieldBinder& b) override;
};
