// Arabic in UI texts: shaped labels, the shaped display of an input field and its phone-number mode.
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/selectable.h"
#include "framework/text/ArabicText.h"
#include "game/game_registry.h"
#include "support/test_app.h"

using namespace eng;

namespace {

TestAppOptions opts() {
  TestAppOptions o;
  o.types = {register_game_types};
  return o;
}

std::string scene(const std::string& objects) {
  return std::string(R"({"format": 1, "objects": [{"id": 1, "name": "Cam", "tag": "MainCamera",
    "transform": {"p": [0, 0, -10]}, "components": [{"id": 2, "type": "Camera"}]},
    {"id": 100, "name": "Overlay", "rect": {}, "components": [{"id": 101, "type": "Canvas"}]}, )") +
         objects + "]}";
}

std::string label(int id, const std::string& name, const std::string& text, const std::string& fields) {
  return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "parent": 100, "rect": {},
    "components": [{"id": )" + std::to_string(id + 1) + R"(, "type": "Text", "fields": {"text": ")" + text +
         R"("}}, {"id": )" + std::to_string(id + 2) + R"(, "type": "FixArabicText", "fields": )" + fields + "}]}";
}

}  // namespace

TEST(FixArabicText, ShapesLabelsOnceWithItsOptions) {
  struct Case {
    const char* text;
    const char* fields;
    const char* shown;
  } cases[] = {
      // The letters stay in logical order (the renderer joins and orders them).
      {"بيت", "{}", "بيت"},
      // Digits become Arabic-Indic.
      {"درس 12", "{}", "درس \u0661\u0662"},
      {"درس 12", R"({"hinduNumbers": false})", "درس 12"},
      // With diacritics on the fatha stays; off, it is dropped: the bare word.
      {"بَيت", "{}", "بَيت"},
      {"بَيت", R"({"tashkeel": false})", "بيت"},
      {"abc!", "{}", "abc!"},
  };
  int id = 10;
  std::string objs;
  for (const Case& k : cases) {
    if (!objs.empty()) objs += ", ";
    objs += label(id, "L" + std::to_string(id), k.text, k.fields);
    id += 3;
  }
  TestApp t(opts());
  t.add_scene("S", scene(objs));
  ASSERT_TRUE(t.load("S").ok);
  t.step(3);  // shaped once, on the first frame
  id = 10;
  for (const Case& k : cases) {
    EXPECT_EQ(t.world().find_by_name("L" + std::to_string(id))->get_component<Text>()->text, k.shown) << k.text;
    id += 3;
  }
}

namespace {

// An input field with its text element and placeholder, and an ArabicText with the given fields.
struct Field {
  TestApp t{opts()};
  InputField* f = nullptr;
  ArabicText* a = nullptr;
  explicit Field(const std::string& fields) {
    t.add_scene("S", scene(R"({"id": 20, "name": "Field", "parent": 100, "rect": {"size": [400, 80]},
      "components": [{"id": 21, "type": "Image"}, {"id": 22, "type": "InputField", "fields": {
        "text_component": {"ref": 31}, "placeholder": {"ref": 41}}}, {"id": 23, "type": "ArabicText", "fields": )" +
                           fields + R"(}]},
      {"id": 30, "name": "Label", "parent": 20, "rect": {"size": [400, 80]}, "transform": {"p": [5, 6, 0]},
       "components": [{"id": 31, "type": "Text", "fields": {"color": [0, 0, 0, 1]}}]},
      {"id": 40, "name": "Hint", "parent": 20, "rect": {}, "components": [{"id": 41, "type": "Text",
        "fields": {"text": "رقم 5"}}]})"));
    EXPECT_TRUE(t.load("S").ok);
    f = t.world().find_first<InputField>();
    a = t.world().find_first<ArabicText>();
    t.step();
    f->select();
  }
  // Types one character per frame.
  void type(const std::string& chars) {
    for (size_t i = 0; i < chars.size();) {
      size_t n = 1;
      while (i + n < chars.size() && (static_cast<unsigned char>(chars[i + n]) & 0xC0) == 0x80) ++n;
      t.text(chars.substr(i, n));
      t.step();
      i += n;
    }
  }
  std::string shown() { return a->fakeDisplay->text; }
};

}  // namespace

TEST(ArabicText, ShapedDisplayOverAHiddenFieldText) {
  Field x("{}");
  Text* own = x.f->text_component.get();
  ASSERT_NE(x.a->fakeDisplay.get(), nullptr);
  Text* shown = x.a->fakeDisplay.get();
  EXPECT_NE(shown, own);
  EXPECT_EQ(shown->object()->parent_object(), x.f->object());
  EXPECT_EQ(shown->transform().local_position(), own->transform().local_position());
  EXPECT_FLOAT_EQ(own->color.a, 0.0f);  // the typed text itself is invisible
  EXPECT_EQ(shown->color, x.f->selection_color);
  EXPECT_EQ(shown->horizontal_overflow, HorizontalWrap::Wrap);
  EXPECT_EQ(x.f->placeholder->text, "رقم \u0665");  // diacritics off, Arabic-Indic digits
  x.type("بَيت");
  EXPECT_EQ(x.f->text(), "بَيت");
  EXPECT_EQ(x.shown(), "بيت");  // typed marks are not shown
  x.a->FixText(Color::red());
  EXPECT_EQ(shown->color, Color::red());
  // Text set by code raises no value change: FixText draws it, shaped, once per edit.
  x.f->set_text("بيت بيت");
  x.a->FixText(Color::red());
  EXPECT_EQ(x.shown(), "بيت بيت");
  x.type("ب");
  EXPECT_EQ(x.a->object()->get_component<InputField>()->on_value_changed.count(), 1);
}

TEST(ArabicText, PlainModeShowsTheTextAsTyped) {
  Field x(R"({"arabic": false, "arabicPlaceholder": false})");
  EXPECT_EQ(x.f->placeholder->text, "رقم 5");
  x.type("ab 12");
  EXPECT_EQ(x.shown(), "ab 12");
}

TEST(ArabicText, PhoneModeKeepsAPlusAndDigitsOnly) {
  struct Case {
    const char* typed;
    const char* field;
    const char* shown;
  } cases[] = {
      {"05", "05", "+5"},                        // leading zeros vanish
      {"+96a", "+96", "+96"},                    // a letter puts the field back to the last number
      {"-", "", ""},                             // too short to keep
      {"-5", "5", "+5"},
      {"1.5", "+15", "+15"},                     // the point is refused, typing goes on after "+1"
      {"1e3", "+13", "+13"},
      {"123456789012", "+123456789012", "+123456789012"},  // twelve digits become the 13 characters
      // Arabic-Indic and full-width digits are read as the ASCII ones.
      {"\u0669\u0666\u0666\u0665", "\u0669\u0666\u0666\u0665", "+9665"},
      {"\u0669\u0666\u0666\u0665\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668", "+966512345678",
       "+966512345678"},
      {"\uFF0B\uFF19\uFF16a", "+96", "+96"},  // refused: back to the last number, in ASCII
      {"\u06F9\u06F6", "\u06F9\u06F6", "+96"},
  };
  for (const Case& k : cases) {
    Field x(R"({"arabic": false, "CheckPhonNum": true})");
    x.type(k.typed);
    EXPECT_EQ(x.f->text(), k.field) << k.typed;
    EXPECT_EQ(x.shown(), k.shown) << k.typed;
  }
}

TEST(ArabicText, PhoneNumberParse) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  } cases[] = {{"5", 5},          {"+0012", 12},    {"123456789012", 123456789012LL},
               {"9223372036854775807", INT64_MAX}, {"9223372036854775808", std::nullopt},
               {"", std::nullopt}, {"+", std::nullopt}, {"-5", std::nullopt}, {"1e3", std::nullopt},
               {"1.5", std::nullopt}, {" 5", std::nullopt}, {"++5", std::nullopt}, {"\u0665", std::nullopt}};
  for (const Case& k : cases) EXPECT_EQ(ArabicText::ParsePhoneNumber(k.text), k.value) << k.text;
}
