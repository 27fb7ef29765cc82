// UI pointer handlers, selectables, buttons, input fields, event triggers and scroll views.
//
// Pointer routing (the UI module, in the pointer phase): a press goes to the topmost raycast-target
// graphic under the pointer; down bubbles from it to the nearest ancestor handling down; up and
// click go to the nearest ancestors of the pressed element handling them; a click only when the
// release is over the click handler's element or its children. Topmost: overlay canvases by
// sorting order (highest first), then camera and world canvases by sorting layer, order and
// distance (nearest first), within a canvas the last drawn first. Raycast targets block UI below
// them; they let a press through to world colliders and to the game's view of the pointer unless
// they lie at or under an enabled WorldPointerBlocker.
// WorldPointerBlocker: a press whose topmost raycast target lies at or under an object carrying an
// enabled blocker belongs to the UI alone: in the input phase of the press frame the UI module takes
// the gesture (Input::take_gesture), so no world collider gets its press, release or tap and the
// world's view of the pointer (Input::pressed(), held(), released()) does not show it, up to its
// release, even when the blocker goes away meanwhile. The UI itself still gets the press, release
// and click as above. Decided on the layout the previous frame drew (what the finger touched).
//
// Selection: one selected element at a time, set by select() and by a press on a selectable; a
// press on anything else clears it (our choice).
// Button: on_click runs its scene-bound entries, then run-time handlers, in order;
// remove_all_listeners() on it clears the run-time ones only. A button that is not interactable
// still takes the pointer (it blocks) but does nothing.
// InputField: focused while selected. Typed characters (one per text event character) pass the
// content type and the character limit, then on_value_changed is raised with the new text;
// "backspace" removes the last character (also raising it). "return" ends the edit: on_end_edit
// runs with the text and the field loses focus; losing selection ends the edit too.
// Content types: Standard, Name, EmailAddress, Password (all characters); IntegerNumber and Pin
// (digits, ASCII or Arabic-Indic; IntegerNumber also a leading '-'); DecimalNumber (also one '.');
// Alphanumeric (ASCII letters and digits).
// ScrollView: a press inside its viewport (on it, on its children, or on a world object behind it)
// becomes a drag once the pointer has moved more than 10 pixels from the press (our choice); the
// content then follows the pointer from where it was at the press, clamped so it stays over the
// viewport (our choice: no elastic, no inertia). Disabling the component ends a drag in progress
// and ignores presses until it is enabled again.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "engine/ui/graphics.h"

namespace eng {

struct UiPointerEvent {
  Vec2 position{};        // screen pixels
  Vec2 press_position{};  // where the press was
  Object* pressed = nullptr;  // the element the press hit (raycast target)
};

// Mix into a component to receive UI pointer events on its object (bubbling from children).
class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
  virtual bool handles_ui_down() const { return false; }
  virtual bool handles_ui_up() const { return false; }
  virtual bool handles_ui_click() const { return false; }
  virtual void on_ui_pointer_down(const UiPointerEvent&) {}
  virtual void on_ui_pointer_up(const UiPointerEvent&) {}
  virtual void on_ui_pointer_click(const UiPointerEvent&) {}
};

class Selectable : public Component {
  ENG_COMPONENT(Selectable, Component)
 public:
  void describe(FieldBinder& b) override;
  void on_disable() override;
  bool interactable = true;
  // Makes this the selected element.
  virtual void select();
  bool is_selected() const;
  virtual void on_selected() {}
  virtual void on_deselected() {}
};

// The selected element, or null.
Selectable* selected_element();
void set_selected_element(Selectable* s);

class Button : public Selectable, public UiPointerHandler {
  ENG_COMPONENT(Button, Selectable)
 public:
  void describe(FieldBinder& b) override;
  EventList on_click;
  bool handles_ui_down() const override { return true; }
  bool handles_ui_click() const override { return true; }
  void on_ui_pointer_down(const UiPointerEvent&) override;
  void on_ui_pointer_click(const UiPointerEvent&) override;
  void remove_all_listeners() { on_click.remove_all_listeners(); }
};

ENG_ENUM(ContentType, Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin)

class InputField : public Selectable, public UiPointerHandler {
  ENG_COMPONENT(InputField, Selectable)
 public:
  void describe(FieldBinder& b) override;
  void on_enable() override { refresh(); }

  const std::string& text() const { return text_; }
  // Sets the text (cut to the limit) without value-changed calls.
  void set_text(const std::string& t);
  Handle<Text> text_component;
  Handle<Text> placeholder;
  Color selection_color{0.66f, 0.81f, 1.0f, 0.75f};
  int character_limit = 0;  // 0: none
  ContentType content_type = ContentType::Standard;
  Event<const std::string&> on_value_changed;
  EventList on_end_edit;  // scene-bound entries get the text as their argument
  Event<const std::string&> on_end_edit_event;

  bool is_focused() const { return focused_; }
  void select() override;
  void on_selected() override;
  void on_deselected() override;
  bool handles_ui_down() const override { return true; }
  bool handles_ui_click() const override { return true; }
  void on_ui_pointer_down(const UiPointerEvent&) override;
  // A click (real or sent by code every frame) keeps the field selected and focused; the text stays.
  void on_ui_pointer_click(const UiPointerEvent&) override;
  void pointer_click() { on_ui_pointer_click(UiPointerEvent{}); }
  // Applies this frame's typed characters and keys (called by the UI module while focused).
  void process_typing(const std::vector<std::string>& chars, bool backspace, bool submit);
  bool accepts(const std::string& ch) const;
  int length() const;  // in characters

 private:
  void refresh();
  void end_edit();
  std::string text_;
  bool focused_ = false;
};

// Keeps the presses on its subtree's raycast targets from the world (see the rules above).
class WorldPointerBlocker : public Component {
  ENG_COMPONENT(WorldPointerBlocker, Component)
};

// Pointer down, up and click bound to methods in scene data.
class EventTrigger : public Component, public UiPointerHandler {
  ENG_COMPONENT(EventTrigger, Component)
 public:
  void describe(FieldBinder& b) override;
  EventList on_pointer_down, on_pointer_up, on_pointer_click;
  bool handles_ui_down() const override { return !on_pointer_down.empty(); }
  bool handles_ui_up() const override { return !on_pointer_up.empty(); }
  bool handles_ui_click() const override { return !on_pointer_click.empty(); }
  void on_ui_pointer_down(const UiPointerEvent&) override { on_pointer_down.invoke(); }
  void on_ui_pointer_up(const UiPointerEvent&) override { on_pointer_up.invoke(); }
  void on_ui_pointer_click(const UiPointerEvent&) override { on_pointer_click.invoke(); }
};

class ScrollView : public Component {
  ENG_COMPONENT(ScrollView, Component)
 public:
  void describe(FieldBinder& b) override;
  void on_disable() override { cancel_drag(); }
  Handle<Object> content;
  Handle<Object> viewport;  // none: this object
  bool horizontal = true;
  bool vertical = false;
  float drag_threshold = 10.0f;  // pixels

  bool dragging() const { return dragging_; }
  void cancel_drag() { pressed_ = dragging_ = false; }
  // Called by the UI module.
  void pointer_pressed(Vec2 px);
  void pointer_moved(Vec2 px);
  void pointer_released() { cancel_drag(); }
  bool press_pending() const { return pressed_; }
  Object* viewport_object() { return viewport.get() ? viewport.get() : object(); }

 private:
  bool pressed_ = false, dragging_ = false;
  Vec2 press_px_{};
  Vec2 content_start_{};
};

}  // namespace eng
