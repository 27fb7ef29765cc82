// The tween property kinds of the UI: a graphic's (image, text) colour and alpha, and a UI
// rectangle's size (its size delta). Use them with tweens().to(image, kGraphicAlpha, 0.0f, 0.4f).
// A size tween on an object without a rectangle is logged and empty.
#pragma once

#include "engine/tween/tween.h"

namespace eng {

class Graphic;
class Object;

extern const TweenProperty<Graphic, float> kGraphicAlpha;
extern const TweenProperty<Graphic, Color> kGraphicColor;
extern const TweenProperty<Object, Vec2> kRectSize;

}  // namespace eng
