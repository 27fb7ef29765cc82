/*
 * Supplies the getter and setter pairs through which tweens read and write a graphic's alpha and
 * colour and a rectangle's size.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/ui/graphics.h"

namespace eng {

const TweenProperty<Graphic, float> kGraphicAlpha{
    [](Graphic& g) { return g.alpha(); }, [](Graphic& g, float a) { g.set_alpha(a); }};
const TweenProperty<Graphic, Color> kGraphicColor{
    [](Graphic& g) { return g.color; }, [](Graphic& g, Color c) { g.color = c; }};
// Without a rectangle the getter gives a zero size and the setter does nothing, so neither depends
// on the check in the third function.
const TweenProperty<Object, Vec2> kRectSize{
    [](Object& o) { return o.rect() ? o.rect()->size_delta : Vec2{}; },
    [](Object& o, Vec2 v) {
      if (o.rect()) o.rect()->size_delta = v;
    },
    [](Object& o) {
      if (o.rect()) return true;
      log_warning("Size tween on an object without a rectangle", o.path());
      return false;
    }};

}  // namespace eng
