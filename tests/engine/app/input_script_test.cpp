// The input script's object patterns (names, sprites, eligibility, nearest to the pointer) and its
// gesture verbs, run through the same input path as the window.
#include <gtest/gtest.h>

#include "engine/app/input_script.h"
#include "engine/render/sprite.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "support/scene_builder.h"
#include "support/test_app.h"

using namespace eng;

namespace {

using json = nlohmann::json;

// Cows with letters in their mouths (one at the screen's edge), a closed cow, a faded letter, a pad,
// two slots and an object above the screen; a camera of orthographic size 5 (108 px per unit at
// 1920 x 1080).
std::string field() {
  SceneBuilder b;
  int cam = b.obj("Cam", 0, {{"tag", "MainCamera"}, {"transform", {{"p", {0, 0, -10}}}}});
  b.comp(cam, "Camera", {{"orthographic_size", 5}});
  auto cow = [&](const std::string& name, float x, float y, const std::string& letter, bool open) {
    int c = b.obj(name, 0, {{"transform", SceneBuilder::at(x, y)}});
    json box = {{"id", b.next++}, {"type", "BoxCollider"}, {"enabled", open}, {"fields", {{"size", {2, 2}}}}};
    for (auto& o : b.objects)
      if (o["id"] == c) o["components"].push_back(box);
    int l = b.obj("Letter", c, {{"transform", SceneBuilder::at(0, 0.5f)}});
    b.comp(l, "SpriteRenderer", {{"sprite", SceneBuilder::asset("Sprites/Letters/" + letter + "_isolated")}});
  };
  cow("Cow0", -4, 0, "ba", true);
  cow("Cow1", 4, 0, "taa", true);
  cow("Cow2", 0, 3, "ba", false);
  cow("Cow3", 8.7, 0, "taa", true);  // peeks in at the right edge (8.9)
  int faded = b.obj("Letter", 0, {{"transform", SceneBuilder::at(0, -3)}});
  b.comp(faded, "SpriteRenderer",
         {{"sprite", SceneBuilder::asset("Sprites/Letters/ba_isolated")}, {"color", {1, 1, 1, 0.3}}});
  int hidden = b.obj("Letter", 0, {{"active", false}, {"transform", SceneBuilder::at(-4, -3)}});
  b.comp(hidden, "SpriteRenderer", {{"sprite", SceneBuilder::asset("Sprites/Letters/ba_isolated")}});
  b.obj("Pad", 0, {{"transform", SceneBuilder::at(2, -3)}});
  b.obj("Slot0", 0, {{"transform", SceneBuilder::at(-6, 4)}});
  b.obj("Slot1", 0, {{"transform", SceneBuilder::at(6, 4)}});
  b.obj("Far", 0, {{"transform", SceneBuilder::at(0, 8)}});  // above the screen
  return b.text();
}

struct Fixture {
  TestApp t;
  Fixture() {
    for (const char* l : {"ba", "taa"})
      t.add_resource(std::string("Sprites/Letters/") + l + "_isolated", "sprite", R"({"size": [100, 100]})");
    t.add_scene("Field", field());
    t.add_scene("Other", R"({"format": 1, "objects": []})");
    t.load("Field");
    t.step(1);
  }
  Vec2 at(float x, float y) { return t.world_to_screen({x, y, 0}); }
};

struct Frame {
  bool pressed, held, released;
  Vec2 position;
};

// Runs the script for `frames` frames (the app applies it in each frame's input phase).
std::vector<Frame> run(Fixture& fx, const std::string& text, int frames) {
  std::string err;
  EXPECT_TRUE(fx.t.app().set_input_script(text, "test", err)) << err;
  std::vector<Frame> out;
  for (int i = 0; i < frames; ++i) {
    fx.t.step(1);
    const Input& in = Input::get();
    out.push_back({in.pressed(), in.held(), in.released(), in.position()});
  }
  return out;
}

std::vector<int> presses(const std::vector<Frame>& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].pressed) out.push_back(static_cast<int>(i));
  return out;
}

void expect_near(Vec2 a, Vec2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 0.6f) << what;
  EXPECT_NEAR(a.y, b.y, 0.6f) << what;
}

}  // namespace

TEST(InputPattern, NamesSpritesEligibilityAndTheNearestMatch) {
  Fixture fx;
  struct Row {
    std::string pattern;
    Vec2 pointer;  // world
    std::string chosen;  // path, empty: none
  } rows[] = {
      {"Cow*", {3, 0}, "Cow1"},
      {"Cow*", {-3, 0}, "Cow0"},
      {"Cow*", {0, 3}, "Cow0"},  // Cow2's only collider is off: not eligible
      {"Cow*@*/ba_*", {4, 0}, "Cow0"},
      {"Cow*@*/taa_*", {-4, 0}, "Cow1"},
      {"Letter*@*/ba_*", {0, 3}, "Cow2/Letter"},  // no tap target of its own: eligible
      {"Letter*@*/ba_*", {0, -3}, "Cow0/Letter"},  // the faded one (alpha 0.3) shows nothing
      {"Cow0/Let*", {4, 0}, "Cow0/Letter"},
      {"*/Letter@*taa*", {0, 0}, "Cow1/Letter"},
      {"Nobody*|Pad*", {0, 0}, "Pad"},
      {"Cow*@*/ba_*|Pad*", {2, -3}, "Cow0"},  // the first alternative wins even when farther
      {"Zebra*|Cow*@*/geem_*", {0, 0}, ""},
  };
  for (const Row& r : rows) {
    Object* o = nearest_match(fx.t.world(), r.pattern, fx.at(r.pointer.x, r.pointer.y));
    EXPECT_EQ(o ? o->path() : "", r.chosen) << r.pattern;
  }
  int alt = -2;
  EXPECT_EQ(match_objects(fx.t.world(), "Nobody|Slot*", &alt).size(), 2u);
  EXPECT_EQ(alt, 1);
}

TEST(InputScriptVerbs, TapObjectKeepsTheExactPathAndChoosesByPattern) {
  Fixture fx;
  // A plain path needs no tap target; a pattern taps the nearest eligible match; a miss is logged.
  auto s = run(fx, "1 tap-object Pad\n10 tap-object Cow*@*/taa_*\n20 tap-object Zebra*\n", 30);
  EXPECT_EQ(presses(s), (std::vector<int>{0, 9}));
  expect_near(s[0].position, fx.at(2, -3), "plain path");
  expect_near(s[9].position, fx.at(4, 0), "pattern");
  EXPECT_TRUE(s[2].released && s[11].released);
  EXPECT_TRUE(fx.t.log().contains("Input script test:3: no active object Zebra*"));
}

TEST(InputScriptVerbs, PatternsTakeOnlyMatchesInView) {
  Fixture fx;
  // Beside the cow peeking in at the edge, the pattern taps the one in view; an alternative counts
  // as unmatched when its matches lie off the screen; a plain path reaches any object.
  auto s = run(fx, "1 tap 1850 540\n5 tap-object Cow*@*/taa_*\n10 tap-object Far*|Pad*\n15 tap-object Far\n", 20);
  EXPECT_EQ(presses(s), (std::vector<int>{0, 4, 9, 14}));
  expect_near(s[4].position, fx.at(4, 0), "the cow in view");
  expect_near(s[9].position, fx.at(2, -3), "the next alternative");
  expect_near(s[14].position, fx.at(0, 8), "plain path");
}

TEST(InputScriptVerbs, HoldsAndStraightSwipes) {
  struct Row {
    std::string line;
    Vec2 press;
    Vec2 middle;  // after half the time
    Vec2 release;
    int frames;  // press to release
  };
  // The screen points come from a fixture that is gone before the rows' own: two apps alive at once
  // share the engine's globals, and the first one's teardown would free what the other still lists.
  Vec2 cow1, cow0;
  {
    Fixture probe;
    cow1 = probe.at(4, 0);
    cow0 = probe.at(-4, 0);
  }
  const Row rows[] = {
      {"hold 100 200 0.5", {100, 200}, {100, 200}, {100, 200}, 30},
      {"hold-object Cow*@*/taa_* 0.25", cow1, cow1, cow1, 15},
      {"swipe 100 100 200 -60 0.5", {100, 100}, {200, 70}, {300, 40}, 30},
      {"swipe-toward Cow*@*/taa_* 960 540 160 0.5", {960, 540}, {1040, 540}, {1120, 540}, 30},
      {"swipe-side Cow*@*/taa_* Cow0 120 0.5", cow0, {cow0.x + 60, cow0.y}, {cow0.x + 120, cow0.y}, 30},
      {"swipe-side Letter*@*/ba_* Cow0 120 0.5", cow0, {cow0.x, cow0.y + 60}, {cow0.x, cow0.y + 120}, 30},
      {"swipe-side Cow0 Cow1 100 0.5", cow1, {cow1.x - 50, cow1.y}, {cow1.x - 100, cow1.y}, 30},
  };
  for (const Row& r : rows) {
    Fixture fx;
    // The pointer rests on Cow0 first, so the nearest letter of the ba rows is Cow0's.
    auto s = run(fx, "1 tap-object Cow0\n10 " + r.line + "\n", 60);
    ASSERT_EQ(presses(s).size(), 2u) << r.line;
    const int p = presses(s)[1];
    expect_near(s[p].position, r.press, r.line + " press");
    expect_near(s[p + r.frames / 2].position, r.middle, r.line + " middle");
    for (int i = p; i < p + r.frames; ++i) EXPECT_TRUE(s[i].held) << r.line << " " << i;
    EXPECT_TRUE(s[p + r.frames].released) << r.line;
    expect_near(s[p + r.frames].position, r.release, r.line + " release");
  }
}

TEST(InputScriptVerbs, FollowObjectChasesTheMatchHorizontallyFromFrom) {
  {
    // One app at a time: the first is gone before the second starts (they share engine globals).
    Fixture fx;
    auto s = run(fx, "1 follow-object Cow*@*/taa_* 0.5 Pad\n", 10);
    ASSERT_EQ(presses(s), (std::vector<int>{0}));
    expect_near(s[0].position, fx.at(2, -3), "press on FROM");
    expect_near(s[5].position, {fx.at(4, 0).x, fx.at(2, -3).y}, "moved in x only");
    // The match moves: the finger follows it.
    fx.t.world().find_by_path("Cow1")->transform().set_position({-1, 0, 0});
    fx.t.step(2);
    EXPECT_NEAR(Input::get().position().x, fx.at(-1, 0).x, 0.6f);
    fx.t.step(30);
    EXPECT_FALSE(Input::get().held());
  }

  Fixture free;
  auto f = run(free, "1 follow-object Cow*@*/ba_* 0.5\n", 10);
  expect_near(f[0].position, free.at(-4, 0), "press on the match");
}

TEST(InputScriptVerbs, TapIfComparesHeightsOrDistancesAcrossTheScreen) {
  struct Row {
    std::string line;
    bool taps;
  } rows[] = {
      {"tap-if Cow2 above Cow*@*/taa_*", true},
      {"tap-if Cow2 below Cow*@*/taa_*", false},
      {"tap-if Cow1 below Cow2", true},
      {"tap-if Cow1 above Zebra*", false},
      // The cow nearest the pad is Cow1, 2 units (216 px) to its right; Cow0 lies 2 units left of Slot0.
      {"tap-if Pad near Cow* 250", true},
      {"tap-if Pad near Cow* 200", false},
      {"tap-if Slot0 near Cow*@*/ba_* 220", true},
      {"tap-if Slot0 near Zebra* 5000", false},
  };
  for (const Row& r : rows) {
    Fixture fx;
    auto s = run(fx, "1 " + r.line + "\n", 5);
    EXPECT_EQ(presses(s).size(), r.taps ? 1u : 0u) << r.line;
    if (r.taps) expect_near(s[0].position, {960, 540}, r.line);
  }
}

TEST(InputScriptVerbs, TapClearTakesOnlyWhatATapThereReaches) {
  struct Row {
    std::string line;
    Vec2 cow0;   // where Cow0 stands (world)
    Vec2 taps;   // world; {99, 99}: no tap
  } rows[] = {
      {"tap-clear Cow*", {-4, 0}, {-4, 0}},     // the nearest to the pointer (the screen's centre)
      {"tap-clear Cow*", {-20, 0}, {4, 0}},     // off the screen: the one in sight instead
      {"tap-clear Cow*", {4, 0}, {4, 0}},       // two cows in one place: the one the hit test finds
      {"tap-clear Cow2", {-4, 0}, {99, 99}},    // its collider is off: a tap there reaches nothing
      {"tap-clear Letter*@*/ba_*", {-4, 0}, {99, 99}},  // under its cow's collider
  };
  for (const Row& r : rows) {
    Fixture fx;
    fx.t.world().find_by_path("Cow0")->transform().set_position({r.cow0.x, r.cow0.y, 0});
    fx.t.step(1);
    auto s = run(fx, "1 " + r.line + "\n", 5);
    const auto p = presses(s);
    if (r.taps.x == 99) {
      EXPECT_TRUE(p.empty()) << r.line;
      EXPECT_TRUE(fx.t.log().contains("Input script test:1: no active object " + r.line.substr(10))) << r.line;
    } else {
      ASSERT_EQ(p.size(), 1u) << r.line;
      expect_near(s[p[0]].position, fx.at(r.taps.x, r.taps.y), r.line);
    }
  }
}

TEST(InputScriptVerbs, EchoRepeatsWhatWasShownInItsOrder) {
  Fixture fx;
  auto letter = [&](const char* cow) {
    return fx.t.world().find_by_path(std::string(cow) + "/Letter")->get_component<SpriteRenderer>();
  };
  auto show = [&](const char* cow, bool on) { letter(cow)->color.a = on ? 1.0f : 0.0f; };
  show("Cow0", false);
  show("Cow1", false);
  std::string err;
  ASSERT_TRUE(fx.t.app().set_input_script("1 echo Cow*@*Letters* 0.5 0.25 20\n", "test", err)) << err;
  std::vector<Vec2> tapped;
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      fx.t.step(1);
      if (Input::get().pressed()) tapped.push_back(Input::get().position());
    }
  };
  // Shown: Cow1, Cow0, Cow1 again (a match that stops and shows again counts again).
  step(5);
  for (const char* cow : {"Cow1", "Cow0", "Cow1"}) {
    show(cow, true);
    step(6);
    show(cow, false);
    step(6);
  }
  EXPECT_TRUE(tapped.empty()) << "it waits for 0.5 s with nothing new";
  step(24);
  // Taps in that order, 0.25 s apart; what shows while it taps (the game answering) is not noted.
  show("Cow0", true);
  step(60);
  ASSERT_EQ(tapped.size(), 3u);
  expect_near(tapped[0], fx.at(4, 0), "first");
  expect_near(tapped[1], fx.at(-4, 0), "second");
  expect_near(tapped[2], fx.at(4, 0), "third");
  // Watching again: a new showing is repeated on its own.
  show("Cow0", false);
  step(6);
  show("Cow0", true);
  step(60);
  ASSERT_EQ(tapped.size(), 4u);
  expect_near(tapped[3], fx.at(-4, 0), "after the next showing");
}

TEST(InputScriptVerbs, RepeatRunsNTimesAndSkipsMissesSilently) {
  Fixture fx;
  auto s = run(fx, "1 repeat 3 0.2 tap-object Cow*@*/taa_*\n2 repeat 5 0.1 tap-object Zebra*\n", 60);
  EXPECT_EQ(presses(s), (std::vector<int>{0, 12, 24}));
  EXPECT_FALSE(fx.t.log().contains("no active object"));
}

TEST(InputScriptVerbs, DragToTakesSuccessivePairsInARepeat) {
  {  // one app at a time (they share engine globals)
    Fixture fx;
    auto s = run(fx, "1 repeat 5 0.5 drag-to Cow* Slot* 0.2\n", 160);
    const auto p = presses(s);
    ASSERT_EQ(p, (std::vector<int>{0, 30, 60, 90, 120}));
    const Vec2 src[] = {fx.at(-4, 0), fx.at(-4, 0), fx.at(4, 0), fx.at(4, 0), fx.at(-4, 0)};
    const Vec2 dst[] = {fx.at(-6, 4), fx.at(6, 4), fx.at(-6, 4), fx.at(6, 4), fx.at(-6, 4)};
    for (int k = 0; k < 5; ++k) {
      expect_near(s[p[k]].position, src[k], "source " + std::to_string(k));
      EXPECT_TRUE(s[p[k] + 12].released) << k;
      expect_near(s[p[k] + 12].position, dst[k], "target " + std::to_string(k));
    }
  }
  // Outside a repeat: the source nearest the pointer, the target nearest that source.
  Fixture one;
  auto o = run(one, "1 tap-object Cow1\n5 drag-to Cow* Slot* 0.2\n", 30);
  expect_near(o[presses(o)[1]].position, one.at(4, 0), "nearest source");
  expect_near(o[presses(o)[1] + 12].position, one.at(6, 4), "nearest target");
}

TEST(InputScriptVerbs, ARepeatAndItsGestureEndWithTheScreen) {
  Fixture fx;
  std::string err;
  ASSERT_TRUE(fx.t.app().set_input_script("1 repeat 100 0.1 tap 10 10\n2 follow-object Cow* 60\n", "test", err));
  fx.t.step(20);
  EXPECT_TRUE(Input::get().held());
  fx.t.world().load_scene_now("Other");
  fx.t.step(2);
  EXPECT_FALSE(Input::get().held());
  for (int i = 0; i < 30; ++i) {
    fx.t.step(1);
    EXPECT_FALSE(Input::get().pressed()) << i;
  }
}

TEST(InputScriptParse, GestureVerbsRefuseBadArguments) {
  const struct {
    std::string text, says;
  } rows[] = {
      {"1 hold 1 2", "s:1: hold needs X Y SECONDS"},
      {"1 hold 1 2 -1", "s:1: hold needs X Y SECONDS"},
      {"1 hold-object A", "s:1: hold-object needs PATTERN SECONDS"},
      {"1 swipe 1 2 3 4", "s:1: swipe needs X Y DX DY SECONDS"},
      {"1 swipe-toward A 1 2 3", "s:1: swipe-toward needs PATTERN X Y PIXELS SECONDS"},
      {"1 swipe-side A B x 0.1", "s:1: swipe-side needs PATTERN REF PIXELS SECONDS"},
      {"1 drag-to A B", "s:1: drag-to needs PATTERN TARGET SECONDS"},
      {"1 follow-object A 1 B C", "s:1: follow-object needs PATTERN SECONDS [FROM]"},
      {"1 tap-if A beside B", "s:1: tap-if needs REF above|below PATTERN or REF near PATTERN PIXELS"},
      {"1 tap-if A near B", "s:1: tap-if needs REF above|below PATTERN or REF near PATTERN PIXELS"},
      {"1 tap-clear", "s:1: tap-clear needs one object pattern"},
      {"1 echo A 1 1", "s:1: echo needs PATTERN QUIET EVERY SECONDS"},
      {"1 echo A 1 -1 5", "s:1: echo needs PATTERN QUIET EVERY SECONDS"},
      {"1 repeat -1 0.5 tap 1 1", "s:1: repeat needs N SECONDS VERB"},
      {"1 repeat 3 0.5 repeat 2 1 up", "s:1: repeat cannot repeat repeat"},
      {"1 repeat 3 0.5 tap 1", "s:1: repeat: tap needs X Y"},
      {"1 repeat 3 0.5 fly", "s:1: repeat: unknown verb fly"},
  };
  for (const auto& r : rows) {
    InputScript script;
    std::string err;
    EXPECT_FALSE(script.parse(r.text, "s", err)) << r.text;
    EXPECT_EQ(err.rfind(r.says, 0), 0u) << err;
  }
  InputScript ok;
  std::string err;
  EXPECT_TRUE(ok.parse("1 repeat 200 0.4 tap-object Letter*@*/ba_*|Pad*\n"
                       "2 follow-object Letter*@*/dal_* 120 Nest\n3 tap-if Bee above Letter*@*/faa_*\n",
                       "s", err))
      << err;
}

TEST(InputScriptParse, FramesAndTimesOutsideTheClocksRangeAreRefused) {
  // A frame number past 2^53 was kept as a double and cast back to an integer every frame.
  const struct {
    std::string text, says;
  } rows[] = {
      {"9223372036854775807 tap 1 1", "s:1: bad frame number 9223372036854775807"},
      {"0 up\n9007199254740993 up", "s:2: bad frame number 9007199254740993"},
      {"@1e12 up", "s:1: bad time @1e12"},
      {"+3e38 up", "s:1: bad time +3e38"},
      {"1 hold 1 2 1e12", "s:1: hold needs X Y SECONDS"},
      {"1 drag-object A 1 2 1e30", "s:1: drag-object needs PATH X Y SECONDS"},
      {"1 repeat 2147483648 0.5 up", "s:1: repeat needs N SECONDS VERB"},
      {"1 repeat 2 1e13 up", "s:1: repeat needs N SECONDS VERB"},
  };
  for (const auto& r : rows) {
    InputScript script;
    std::string err;
    EXPECT_FALSE(script.parse(r.text, "s", err)) << r.text;
    EXPECT_EQ(err.rfind(r.says, 0), 0u) << err;
  }
  InputScript ok;
  std::string err;
  EXPECT_TRUE(ok.parse("9007199254740992 up\n@9e11 up\n+9e11 hold 1 2 9e11\n1 repeat 2147483647 9e11 up\n", "s", err))
      << err;
}
