// Labels of a tracing form's parts: the form finds its fills, guides, outlines, masks, dots and
// picture groups by these markers. None has fields or behaviour.
#pragma once

#include "engine/scene/component.h"

class ColoredModel : public eng::Component {
  ENG_COMPONENT(ColoredModel, eng::Component)
};
class DotsModel : public eng::Component {
  ENG_COMPONENT(DotsModel, eng::Component)
};
class GuideModel : public eng::Component {
  ENG_COMPONENT(GuideModel, eng::Component)
};
class MaskModel : public eng::Component {
  ENG_COMPONENT(MaskModel, eng::Component)
};
class OutlineModel : public eng::Component {
  ENG_COMPONENT(OutlineModel, eng::Component)
};
class TexturesModel : public eng::Component {
  ENG_COMPONENT(TexturesModel, eng::Component)
};
