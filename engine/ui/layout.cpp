/*
 * Hands the layout settings to a FieldBinder under fixed names; it measures and places nothing,
 * and a group's padding is bound as one value.
 */
#include "engine/ui/layout.h"

#include "engine/scene/field_binder.h"

namespace eng {

void Padding::describe(FieldBinder& b) {
  b.field("left", left);
  b.field("right", right);
  b.field("top", top);
  b.field("bottom", bottom);
}

void LayoutGroup::describe(FieldBinder& b) {
  b.field("padding", padding);
  b.field("spacing", spacing);
  b.field("child_alignment", child_alignment);
}

void ContentSizeFitter::describe(FieldBinder& b) {
  b.field("horizontal_fit", horizontal_fit);
  b.field("vertical_fit", vertical_fit);
}

}  // namespace eng
