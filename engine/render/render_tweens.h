// The tween property kinds of render components: a sprite's colour and alpha, a camera's
// orthographic size. Use them with tweens().to(sprite, kSpriteAlpha, 0.0f, 0.5f).
#pragma once

#include "engine/tween/tween.h"

namespace eng {

class Camera;
class SpriteRenderer;

extern const TweenProperty<SpriteRenderer, float> kSpriteAlpha;
extern const TweenProperty<SpriteRenderer, Color> kSpriteColor;
extern const TweenProperty<Camera, float> kCameraOrthographicSize;

}  // namespace eng
