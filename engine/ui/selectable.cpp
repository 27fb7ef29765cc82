/*
 * Keeps the single selected element and runs the widgets built around it. set_selected_element()
 * is the one place the selection changes, and its callbacks drive an input field: being selected
 * gives focus, being deselected ends the edit. Typed text goes through process_typing(), which
 * filters it, updates the label through refresh() and raises the change event. ScrollView works
 * apart from the selection: a press records a start, and each move places the content from that
 * start and then clamps it.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/scene/field_binder.h"
#include "engine/ui/canvas.h"

namespace eng {

static Handle<Selectable>& selected_handle() {
  static Handle<Selectable> h;
  return h;
}

Selectable* selected_element() { return selected_handle().get(); }

// The handle is replaced before the callbacks run, so selected_element() already gives the new
// element inside on_deselected(), which comes before on_selected(). Selecting the current element
// again runs no callbacks.
void set_selected_element(Selectable* s) {
  Selectable* old = selected_element();
  if (old == s) return;
  selected_handle() = handle_of(s);
  if (old) old->on_deselected();
  if (s) s->on_selected();
}

void Selectable::describe(FieldBinder& b) { b.field("interactable", interactable); }
void Selectable::on_disable() {
  if (is_selected()) set_selected_element(nullptr);
}
void Selectable::select() { set_selected_element(this); }
bool Selectable::is_selected() const { return selected_element() == this; }

// ---- Button ----

void Button::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("on_click", on_click);
}

void Button::on_ui_pointer_down(const UiPointerEvent&) {
  if (interactable) select();
}

void Button::on_ui_pointer_click(const UiPointerEvent&) {
  if (interactable && is_active_and_enabled()) on_click.invoke();
}

// ---- InputField ----

void InputField::describe(FieldBinder& b) {
  Super::describe(b);
  // Binds the stored text directly, without the character limit or refresh(); on_enable() is what
  // brings the label up to date.
  b.field("text", text_);
  b.field("text_component", text_component);
  b.field("placeholder", placeholder);
  b.field("selection_color", selection_color);
  b.field("character_limit", character_limit);
  b.field("content_type", content_type);
  b.field("on_end_edit", on_end_edit);
}

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx): C3 A9 is two bytes but one
// character.
static int utf8_count(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

int InputField::length() const { return utf8_count(text_); }

void InputField::set_text(const std::string& t) {
  text_.clear();
  // Cut to the limit by characters, not bytes.
  int n = 0;
  for (size_t i = 0; i < t.size();) {
    size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(t[i]);
    // The lead byte gives the sequence length: C3 >> 5 is 6, so two bytes. A stray byte counts as
    // one, which keeps the loop moving.
    len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (character_limit > 0 && n >= character_limit) break;
    text_ += t.substr(i, len);
    i += len;
    ++n;
  }
  refresh();
}

static bool is_digit_char(const std::string& ch) {
  if (ch.size() == 1) return ch[0] >= '0' && ch[0] <= '9';
  // Arabic-Indic digits U+0660..U+0669 (D9 A0..D9 A9).
  return ch.size() == 2 && static_cast<unsigned char>(ch[0]) == 0xD9 && static_cast<unsigned char>(ch[1]) >= 0xA0 &&
         static_cast<unsigned char>(ch[1]) <= 0xA9;
}

// Judges one character against the text so far: with "1", ".", "." in one batch the second point
// is refused, because process_typing() has already appended the first. set_text() does not ask it.
bool InputField::accepts(const std::string& ch) const {
  if (ch.empty()) return false;
  switch (content_type) {
    case ContentType::IntegerNumber: return is_digit_char(ch) || (ch == "-" && text_.empty());
    case ContentType::Pin: return is_digit_char(ch);
    case ContentType::DecimalNumber:
      return is_digit_char(ch) || (ch == "-" && text_.empty()) || (ch == "." && text_.find('.') == std::string::npos);
    case ContentType::Alphanumeric:
      return ch.size() == 1 && std::isalnum(static_cast<unsigned char>(ch[0]));
    default: return static_cast<unsigned char>(ch[0]) >= 0x20;
  }
}

// Order matters within a frame: characters, then backspace, then submit, so the end-edit callbacks
// get the final text. A refused character is skipped, while a full field drops the rest of the
// batch.
void InputField::process_typing(const std::vector<std::string>& chars, bool backspace, bool submit) {
  if (!focused_ || !interactable) return;
  for (const std::string& ch : chars) {
    if (character_limit > 0 && length() >= character_limit) break;
    if (!accepts(ch)) continue;
    text_ += ch;
    refresh();
    on_value_changed.raise(text_);
  }
  if (backspace && !text_.empty()) {
    // Steps back to the lead byte so the whole last character goes: for the bytes 61 C3 A9, i
    // moves from 2 to 1.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    refresh();
    on_value_changed.raise(text_);
  }
  if (submit) set_selected_element(nullptr);
}

void InputField::select() {
  if (!interactable) return;
  if (is_selected() && focused_) return;
  set_selected_element(this);
  // Needed when the field was selected while not interactable: on_selected() gave no focus then,
  // and set_selected_element() returns early for the current element.
  focused_ = true;
}

void InputField::on_selected() {
  if (interactable) focused_ = true;
}

void InputField::on_deselected() { end_edit(); }

void InputField::end_edit() {
  if (!focused_) return;
  // Cleared before the callbacks, so one that changes the selection cannot end the same edit
  // twice.
  focused_ = false;
  MethodArg a;
  a.kind = ArgKind::String;
  a.s = text_;
  on_end_edit.invoke(a);
  on_end_edit_event.raise(text_);
}

void InputField::on_ui_pointer_down(const UiPointerEvent&) {
  if (interactable) select();
}

void InputField::on_ui_pointer_click(const UiPointerEvent&) {
  if (interactable) select();
}

void InputField::refresh() {
  const std::string shown = content_type == ContentType::Password || content_type == ContentType::Pin
                                ? std::string(static_cast<size_t>(length()), '*')
                                : text_;
  if (Text* t = text_component.get()) t->text = shown;
  if (Text* p = placeholder.get()) p->object()->set_active(text_.empty());
}

// ---- EventTrigger ----

void EventTrigger::describe(FieldBinder& b) {
  b.field("on_pointer_down", on_pointer_down);
  b.field("on_pointer_up", on_pointer_up);
  b.field("on_pointer_click", on_pointer_click);
}

// ---- ScrollView ----

void ScrollView::describe(FieldBinder& b) {
  b.field("content", content);
  b.field("viewport", viewport);
  b.field("horizontal", horizontal);
  b.field("vertical", vertical);
  b.field("drag_threshold", drag_threshold);
}

void ScrollView::pointer_pressed(Vec2 px) {
  Object* c = content.get();
  if (!c || !is_active_and_enabled()) return;
  pressed_ = true;
  dragging_ = false;
  press_px_ = px;
  content_start_ = RectTransform(*c).anchored_position();
}

void ScrollView::pointer_moved(Vec2 px) {
  Object* c = content.get();
  if (!pressed_ || !c || !is_active_and_enabled()) {
    cancel_drag();
    return;
  }
  const Vec2 d{px.x - press_px_.x, px.y - press_px_.y};
  // Reaching the threshold exactly is not yet a drag: a move of (6, 8) gives 100 against 10 * 10.
  // Once dragging, coming back inside the radius does not stop it.
  if (!dragging_ && d.x * d.x + d.y * d.y <= drag_threshold * drag_threshold) return;
  dragging_ = true;
  // Pixels per canvas unit from the viewport's on-screen size.
  Object* vp = viewport_object();
  Vec2 sc[4];
  const UiRect vr = layout_rect(*vp);
  float ppu = 1.0f;
  // A viewport 300 units wide covering 600 pixels gives 2 pixels per unit, so a 50 pixel drag
  // moves the content 25 units.
  if (screen_corners(*vp, sc) && vr.w > 0) ppu = std::max(1e-6f, std::hypot(sc[1].x - sc[0].x, sc[1].y - sc[0].y) / vr.w);
  RectTransform rt(*c);
  Vec2 target = content_start_;
  if (horizontal) target.x += d.x / ppu;
  if (vertical) target.y += d.y / ppu;
  // Set before measuring, because the clamp below works on the corners of the moved content.
  rt.set_anchored_position(target);
  // Keep the content over the viewport (both measured in the viewport's space).
  Vec3 cw[4], vw[4];
  world_corners(*c, cw);
  world_corners(*vp, vw);
  const Transform& vt = vp->transform();
  const Vec3 c0 = vt.inverse_transform_point(cw[0]), c2 = vt.inverse_transform_point(cw[2]);
  const Vec3 v0 = vt.inverse_transform_point(vw[0]), v2 = vt.inverse_transform_point(vw[2]);
  Vec2 shift{0, 0};
  // Gives the correction for one axis. With a viewport of 0..300, content at 20..420 gets -20,
  // content at -150..250 gets 50, and content at -50..350 covers it and gets 0.
  auto fit = [](float cmin, float cmax, float vmin, float vmax) {
    if (cmax - cmin <= vmax - vmin) return vmin - cmin;  // smaller: keep it at the start
    if (cmin > vmin) return vmin - cmin;
    if (cmax < vmax) return vmax - cmax;
    return 0.0f;
  };
  if (horizontal) shift.x = fit(c0.x, c2.x, v0.x, v2.x);
  if (vertical) shift.y = fit(c0.y, c2.y, v0.y, v2.y);
  if (shift.x != 0 || shift.y != 0) {
    // The shift is in viewport units; the content's parent is normally the viewport.
    rt.set_anchored_position(rt.anchored_position() + shift);
  }
}

}  // namespace eng
