/*
 * Pairs a getter with a setter for each tweenable render value, so a tween can read and write it
 * on the object it is given.
 */
#include "engine/render/render_tweens.h"

#include "engine/render/camera.h"
#include "engine/render/sprite.h"

namespace eng {

// Only alpha is written, so the other channels keep their values.
const TweenProperty<SpriteRenderer, float> kSpriteAlpha{
    [](SpriteRenderer& s) { return s.color.a; }, [](SpriteRenderer& s, float a) { s.color.a = a; }};
const TweenProperty<SpriteRenderer, Color> kSpriteColor{
    [](SpriteRenderer& s) { return s.color; }, [](SpriteRenderer& s, Color c) { s.color = c; }};
const TweenProperty<Camera, float> kCameraOrthographicSize{
    [](Camera& c) { return c.orthographic_size(); }, [](Camera& c, float v) { c.set_orthographic_size(v); }};

}  // namespace eng
