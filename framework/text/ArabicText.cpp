#include "framework/text/ArabicText.h"

#include <limits>

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/text/arabic_shaper.h"

void FixArabicText::describe(eng::FieldBinder& b) {
  b.field("tashkeel", tashkeel);
  b.field("hinduNumbers", hinduNumbers);
}

void FixArabicText::on_first_frame() {
  UItext = eng::Handle<eng::Text>(object()->get_component<eng::Text>());
  if (eng::Text* t = UItext.get()) t->set_text(eng::shape_arabic(t->text, tashkeel, hinduNumbers));
}

void ArabicText::describe(eng::FieldBinder& b) {
  b.field("arabicPlaceholder", arabicPlaceholder);
  b.field("arabic", arabic);
  b.field("CheckPhonNum", CheckPhonNum);
}

namespace {

int utf8_length(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::optional<int64_t> ArabicText::ParsePhoneNumber(const std::string& t) {
  size_t i = 0;
  if (i < t.size() && t[i] == '+') ++i;
  if (i == t.size()) return std::nullopt;
  int64_t v = 0;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c < '0' || c > '9') return std::nullopt;
    const int d = c - '0';
    if (v > (kMax - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

void ArabicText::HideFieldText() {
  if (eng::InputField* f = textfield.get())
    if (eng::Text* own = f->text_component.get()) own->color = eng::Color{0, 0, 0, 0};
}

void ArabicText::on_first_frame() {
  eng::InputField* f = object()->get_component<eng::InputField>();
  textfield = eng::Handle<eng::InputField>(f);
  if (!f) return;
  if (arabicPlaceholder)
    if (eng::Text* ph = f->placeholder.get()) ph->set_text(eng::shape_arabic(ph->text, false, true));
  eng::Text* own = f->text_component.get();
  if (!own) return;
  HideFieldText();
  // The display is a copy of the field's text element under the field, at the same local placement.
  const eng::Vec3 pos = own->transform().local_position();
  const eng::Quat rot = own->transform().local_rotation();
  eng::Object* copy = eng::world().instantiate(*own->object(), eng::InstantiateOptions::under(&transform()));
  if (!copy) return;
  copy->transform().set_local_position(pos);
  copy->transform().set_local_rotation(rot);
  eng::Text* display = copy->get_component<eng::Text>();
  fakeDisplay = eng::Handle<eng::Text>(display);
  if (!display) return;
  display->color = f->selection_color;
  display->horizontal_overflow = eng::HorizontalWrap::Wrap;
  f->on_value_changed.add(this, [this](const std::string& t) { Redraw(t); });
}

void ArabicText::FixText(eng::Color c) {
  HideFieldText();
  eng::Text* display = fakeDisplay.get();
  eng::InputField* f = textfield.get();
  if (!display || !f) return;
  display->color = c;
  display->horizontal_overflow = eng::HorizontalWrap::Wrap;
  // The field's text may have been set by code, which raises no value change: draw it now. The
  // redraw handler was added once, on the first frame.
  Redraw(f->text());
}

void ArabicText::Redraw(const std::string& t) {
  eng::Text* display = fakeDisplay.get();
  eng::InputField* f = textfield.get();
  if (!display || !f) return;
  if (arabic) {
    display->set_text(eng::shape_arabic(t, false, true));
    return;
  }
  if (!CheckPhonNum) {
    display->set_text(t);
    return;
  }
  // Digits typed on an Arabic or a full-width keyboard count as the ASCII ones.
  if (std::optional<int64_t> n = ParsePhoneNumber(eng::ascii_digits(t))) {
    display->set_text("+" + std::to_string(*n));
  } else if (utf8_length(t) < 2) {
    f->set_text("");
    display->set_text("");
  } else {
    // Refused: the field goes back to the last accepted number.
    f->set_text(display->text);
  }
  if (utf8_length(t) == 12) f->set_text(display->text);
}
