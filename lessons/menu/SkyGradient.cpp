/*
 * Binds the two sky colours so scene data can set them.
 */
#include "lessons/menu/SkyGradient.h"

#include "engine/scene/field_binder.h"

void SkyGradient::describe(eng::FieldBinder& b) {
  b.field("topColor", topColor);
  b.field("bottomColor", bottomColor);
}
