/*
 * Checks the exact text eng::to_json produces for small structs. Each struct offers a members
 * template that hands a visitor its names and values, and the tests compare the whole string, so
 * member order, spacing, escaping and nesting are pinned at once.
 */
#include "engine/store/json_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct User {
  std::string deviceId, name, email, phoneNumber;
  template <class V>
  void members(V& v) const {
    v("deviceId", deviceId);
    v("name", name);
    v("email", email);
    v("phoneNumber", phoneNumber);
  }
};

struct Numbers {
  int i = -3;
  // 2^53 + 1, the first positive integer a double cannot hold: a detour through double would print
  // 9007199254740992.
  int64_t big = 9007199254740993LL;
  float f = 0.45f;
  double d = 0.1;
  bool b = true;
  float nan = std::numeric_limits<float>::quiet_NaN();
  template <class V>
  void members(V& v) const {
    v("i", i);
    v("big", big);
    v("f", f);
    v("d", d);
    v("b", b);
    v("nan", nan);
  }
};

struct Outer {
  std::string z = "first";
  User user{"d", "n", "e", "p"};
  template <class V>
  void members(V& v) const {
    v("z", z);
    v("user", user);
  }
};

}  // namespace

TEST(JsonRecord, MembersInDeclarationOrderWithoutWhiteSpace) {
  EXPECT_EQ(eng::to_json(User{"dev1", "Ali", "a@b.c", "+966500000000"}),
            R"({"deviceId":"dev1","name":"Ali","email":"a@b.c","phoneNumber":"+966500000000"})");
  EXPECT_EQ(eng::to_json(Outer{}), R"({"z":"first","user":{"deviceId":"d","name":"n","email":"e","phoneNumber":"p"}})");
  // 0.45f widened to double is about 0.449999988, so the expected 0.45 needs the shortest form for
  // a float. NaN has no JSON number and comes out as null.
  EXPECT_EQ(eng::to_json(Numbers{}), R"({"i":-3,"big":9007199254740993,"f":0.45,"d":0.1,"b":true,"nan":null})");
}

TEST(JsonRecord, StringsAreEscapedStandardlyAndUtf8IsKept) {
  struct Case {
    std::string name;
    std::string json;
  } cases[] = {
      {"A \"quoted\" name", R"("A \"quoted\" name")"},
      {"back\\slash", R"("back\\slash")"},
      {"line\nbreak\ttab", R"("line\nbreak\ttab")"},
      {std::string("\x01", 1), R"("\u0001")"},
      {"علي", "\"علي\""},
      {"bad \xff byte", "\"bad \xEF\xBF\xBD byte\""},  // replaced, never thrown
  };
  for (const Case& c : cases) {
    const std::string out = eng::to_json(User{"d", c.name, "", ""});
    EXPECT_EQ(out, R"({"deviceId":"d","name":)" + c.json + R"(,"email":"","phoneNumber":""})") << c.name;
  }
}
