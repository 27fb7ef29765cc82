// The UI module: layout of every canvas and UI pointer routing in the pointer phase (rules in
// engine/ui/selectable.h), the taking of a press on a WorldPointerBlocker's subtree in the input
// phase, typing into the focused input field, the screen point of a UI element
// for scripted taps, and the UI part of the harness's hit test.
#pragma once

#include <vector>

#include "engine/core/module.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Object;
class Canvas;
class Component;

class UiModule : public EngineModule {
 public:
  const char* name() const override { return "ui"; }
  void init(const ModuleContext&) override;
  void phase(Phase p) override;
  void shutdown() override;
};

// Canvas units in pointer order (topmost first).
std::vector<Canvas*> canvases_in_pointer_order();
// The topmost raycast-target element under a screen point, or null.
Object* ui_raycast(Vec2 px);
// The elements of a canvas unit in drawing order (nested units excluded).
std::vector<Object*> canvas_draw_order(Canvas& unit);
// Overlay canvas units in drawing order.
std::vector<Canvas*> overlay_canvases_in_draw_order();

}  // namespace eng
