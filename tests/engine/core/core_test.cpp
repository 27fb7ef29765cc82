#include <gtest/gtest.h>

#include <set>

#include "engine/core/curve.h"
#include "engine/core/enum.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/text.h"

using namespace eng;

namespace {
ENG_ENUM(SceneName, SplashScreen, MainMenu, ComicBook, FlashCards, Game1, Tracing, Game2, RewardScreen)
ENG_ENUM(ActiveLetter, alf, ba, taa, thaa, geem, haa, khaa, dal, thal, raa, zain, seen, sheen, sadd, dadd, ta, tha,
         aeen, gheen, faa, qaf, kaf, lam, meem, noon, haaa, waw, yaa)
ENG_ENUM(TypeAnswer, True = 0, False = 1)
}  // namespace

TEST(Rounding, HalfToEvenAndAspects) {
  const float in[] = {0.5f, 1.5f, 2.5f, -0.5f, -1.5f};
  const float out[] = {0.0f, 2.0f, 2.0f, 0.0f, -2.0f};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(round_half_even(in[i]), out[i]) << in[i];
  auto aspect = [](float w, float h) { return round_half_even(w / h * 100.0f) / 100.0f; };
  EXPECT_FLOAT_EQ(aspect(1920, 1080), 1.78f);
  EXPECT_FLOAT_EQ(aspect(2340, 1080), 2.17f);
  EXPECT_FLOAT_EQ(aspect(2048, 1536), 1.33f);
}

TEST(Rounding, FloatNeighboursOfTiesRoundToTheNearest) {
  // The next floats beside a tie: a rounding written as floor(v + 0.5f) sends 0.49999997f to 1,
  // since the sum rounds up to 1.0f in single precision.
  struct Row {
    float in;
    int out;
  } rows[] = {{0.49999997f, 0}, {0.50000006f, 1}, {1.4999999f, 1}, {2.4999998f, 2}, {2.5000002f, 3},
              {-0.49999997f, 0}, {-2.5000002f, -3}, {8388609.0f, 8388609}};
  for (const Row& r : rows) {
    EXPECT_EQ(round_half_even(r.in), static_cast<float>(r.out)) << r.in;
    EXPECT_EQ(round_to_int(r.in), r.out) << r.in;
  }
}

TEST(Scalars, Table) {
  EXPECT_FLOAT_EQ(lerp(0, 10, 1.5f), 10.0f);
  EXPECT_FLOAT_EQ(lerp_unclamped(0, 10, 1.5f), 15.0f);
  EXPECT_FLOAT_EQ(ping_pong(1.25f, 1.0f), 0.75f);
  EXPECT_FLOAT_EQ(move_towards(0, 10, 3), 3.0f);
  EXPECT_FLOAT_EQ(smooth_step(0, 1, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(signed_angle(Vec2{0, 1}, Vec2{-1, 0}), 90.0f);
  EXPECT_FLOAT_EQ(signed_angle(Vec2{0, 1}, Vec2{1, 0}), -90.0f);
  EXPECT_EQ(Vec3(1e-6f, 0, 0).normalized(), Vec3());
  float v = 0;
  float x = 0;
  for (int i = 0; i < 300; ++i) x = smooth_damp(x, 10, v, 0.3f, 1.0f / 60.0f);
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  EXPECT_LE(x, 10.0f);  // never overshoots
}

TEST(Quaternion, EulerOrderAndLookRotation) {
  const Vec3 r = Quat::euler(0, 0, 90) * Vec3(1, 0, 0);
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.y, 1, 1e-6);
  EXPECT_NEAR(Quat::euler(0, 0, -30).euler_angles().z, 330.0f, 1e-4);
  EXPECT_TRUE(Quat::look_rotation({0, 0, 1}, {0, 1, 0}) == Quat::identity());
  // Round trip of a mixed rotation.
  const Vec3 e = Quat::euler(10, 20, 30).euler_angles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 20, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);
}

TEST(Random, SeededSequencesAndRanges) {
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.next_u32(), b.next_u32());
  Random r(3);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    const int v = r.range_int(1, 9);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 8);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 8u);
  EXPECT_EQ(r.range_int(5, 5), 5);
  EXPECT_EQ(r.range_int(7, 2), 7);
  for (int i = 0; i < 1000; ++i) {
    const float f = r.range_float(2.0f, 2.6f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 2.6f);
  }
  EXPECT_EQ(Random::value_from_raw24(0), 0.0f);
  EXPECT_EQ(Random::value_from_raw24(0xFFFFFF), 1.0f);
  for (int i = 0; i < 1000; ++i) ASSERT_LE(r.inside_unit_circle().sqr_magnitude(), 1.0f + 1e-6f);
}

TEST(Log, CaptureAndTextConversions) {
  auto cap = std::make_shared<CaptureSink>();
  log().add_sink(cap);
  log_error("Checking...");
  log().write_once("k", LogLevel::warning, "once");
  log().write_once("k", LogLevel::warning, "once");
  log().remove_sink(cap);
  ASSERT_EQ(cap->records.size(), 2u);
  EXPECT_EQ(cap->records[0].text, "Checking...");
  EXPECT_EQ(cap->records[0].level, LogLevel::error);
  EXPECT_EQ(format("{0} and {1}", 3, "x"), "3 and x");
  EXPECT_EQ(format("{1}{0}{2}", "a", "b"), "ba{2}");
  EXPECT_EQ(to_text(0.45f), "0.45");
  EXPECT_EQ(to_text(1.0f), "1");
  EXPECT_EQ(to_text(2.5f), "2.5");
  EXPECT_EQ(to_text(true), "True");
  EXPECT_EQ(to_text(-5), "-5");
}

TEST(Text, NumberParsing) {
  EXPECT_EQ(parse_plus_digits("+966500000000").value(), 966500000000LL);
  EXPECT_EQ(parse_plus_digits("0500").value(), 500);
  for (const char* bad : {"-5", "1e3", "1.5", "+", "", "12a", " 1"}) EXPECT_FALSE(parse_plus_digits(bad)) << bad;
  EXPECT_EQ(parse_int64("-5").value(), -5);
  EXPECT_FALSE(parse_int64("99999999999999999999"));
}

TEST(Event, SnapshotRemoveAndOwners) {
  Event<> ev;
  std::vector<std::string> calls;
  EventToken b = 0;
  bool added = false;
  ev.add([&] {
    calls.push_back("A");
    if (!added) {
      added = true;
      ev.add([&] { calls.push_back("C2"); });
      ev.remove(b);
    }
  });
  b = ev.add([&] { calls.push_back("B"); });
  ev.add([&] { calls.push_back("C"); });
  ev.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C"}));  // B still called once, C2 not yet
  calls.clear();
  ev.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "C", "C2"}));

  Event<int> owned;
  int got = 0;
  auto* owner = new Trackable();
  owned.add(owner, [&](int v) { got += v; });
  owned.add([&](int v) { got += 10 * v; });
  owned.raise(1);
  EXPECT_EQ(got, 11);
  owner->release_handles();  // destroy requested
  owned.raise(1);
  EXPECT_EQ(got, 21);
  EXPECT_EQ(owned.count(), 1);
  delete owner;
}

TEST(Enum, NameTables) {
  EXPECT_EQ(Enum<SceneName>::name(static_cast<SceneName>(3)), "FlashCards");
  EXPECT_FALSE(Enum<SceneName>::from_name("Game9"));
  EXPECT_EQ(Enum<SceneName>::count(), 8);
  EXPECT_EQ(Enum<ActiveLetter>::count(), 28);
  EXPECT_EQ(static_cast<int>(*Enum<ActiveLetter>::from_name("yaa")), 27);
  EXPECT_FALSE(Enum<ActiveLetter>::from_name("Yaa"));
  EXPECT_EQ(static_cast<int>(*Enum<TypeAnswer>::from_name("False")), 1);
}

TEST(Curve, WrapModes) {
  AnimationCurve c = AnimationCurve::linear(0, 0, 1, 1);
  EXPECT_NEAR(c.evaluate(0.5f), 0.5f, 1e-6);
  EXPECT_NEAR(c.evaluate(2.0f), 1.0f, 1e-6);
  c.set_post_wrap(WrapMode::Loop);
  EXPECT_NEAR(c.evaluate(1.25f), 0.25f, 1e-5);
  c.set_post_wrap(WrapMode::PingPong);
  EXPECT_NEAR(c.evaluate(1.25f), 0.75f, 1e-5);
  c.set_pre_wrap(WrapMode::PingPong);
  EXPECT_NEAR(c.evaluate(-0.5f), 0.5f, 1e-5);
  EXPECT_EQ(AnimationCurve().evaluate(3), 0.0f);
  EXPECT_EQ(AnimationCurve({{0.3f, 7, 0, 0}}).evaluate(5), 7.0f);
}
