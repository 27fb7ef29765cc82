// Layout groups and the content-size fitter.
//
// A horizontal (vertical) layout group places its active children with rect data in sibling order,
// left to right (top to bottom), from its padding, with `spacing` between them. Each child keeps its
// own size (size_delta; anchors are ignored for placed children, our choice: no child expansion).
// child_alignment places the run inside the padded rectangle on both axes.
// A content-size fitter with PreferredSize on an axis sets the element's size on that axis to the
// layout group's preferred size (padding + children + spacing); the element's anchors on that axis
// should be a point.
#pragma once

#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {

ENG_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
         LowerCenter, LowerRight)
ENG_ENUM(FitMode, Unconstrained, PreferredSize)

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  void describe(FieldBinder& b);
};

class LayoutGroup : public Component {
  ENG_COMPONENT(LayoutGroup, Component)
 public:
  void describe(FieldBinder& b) override;
  Padding padding;
  float spacing = 0;
  TextAnchor child_alignment = TextAnchor::UpperLeft;
  virtual bool horizontal() const { return true; }
  // The preferred size along the group's axis and across it.
  Vec2 preferred_size() const;
};

class HorizontalLayoutGroup : public LayoutGroup {
  ENG_COMPONENT(HorizontalLayoutGroup, LayoutGroup)
 public:
  bool horizontal() const override { return true; }
};

class VerticalLayoutGroup : public LayoutGroup {
  ENG_COMPONENT(VerticalLayoutGroup, LayoutGroup)
 public:
  bool horizontal() const override { return false; }
};

class ContentSizeFitter : public Component {
  ENG_COMPONENT(ContentSizeFitter, Component)
 public:
  void describe(FieldBinder& b) override;
  FitMode horizontal_fit = FitMode::Unconstrained;
  FitMode vertical_fit = FitMode::Unconstrained;
};

// The children a layout group places, in sibling order.
std::vector<Object*> layout_children(const Object& group_object);

}  // namespace eng
