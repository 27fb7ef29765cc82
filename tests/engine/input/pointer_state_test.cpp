// The primary pointer and the debugging keys of one frame, driven by harness script lines through
// the same input path as the window, and the pixel-to-world conversion through the main camera.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/app/input_script.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "support/probes.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// One frame's pointer and space-key readings, copied out because Input is a single shared object
// whose flags change with the next step.
struct FrameState {
  bool pressed, held, released;
  Vec2 position;
  bool key_down, key, key_up;
};

// Runs `frames` frames with the script applied in each frame's input phase; the state of each frame.
std::vector<FrameState> run_script(TestApp& t, const std::string& text, int frames) {
  // The script is applied before the step so its events are already queued when that frame
  // processes input, and the flags are read afterwards. Callers index the result by frame, so
  // out[5] must hold what a script line timed 5 produced.
  InputScript script;
  std::string err;
  // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void. After a
  // parse failure the frames still run and the caller still gets a full vector to index.
  EXPECT_TRUE(script.parse(text, "test", err)) << err;
  std::vector<FrameState> out;
  for (int i = 0; i < frames; ++i) {
    script.apply(t.app(), t.frame(), Time::now_d());
    t.step(1);
    const Input& in = Input::get();
    out.push_back({in.pressed(), in.held(), in.released(), in.position(), in.key_down("space"), in.key("space"),
                   in.key_up("space")});
  }
  return out;
}

}  // namespace

TEST(PointerState, PressHoldReleaseAndTheLastPosition) {
  TestApp t;
  t.add_scene("S", probes::scene_of("[]"));
  t.load("S");
  // 21 frames give indices 0 to 20. The release frame itself no longer counts as held, so held
  // covers 10 to 13 and released is true at 14 alone.
  const auto s = run_script(t, "10 down 960 540\n14 up\n", 21);
  for (int f = 0; f <= 20; ++f) {
    EXPECT_EQ(s[f].pressed, f == 10) << f;
    EXPECT_EQ(s[f].held, f >= 10 && f <= 13) << f;
    EXPECT_EQ(s[f].released, f == 14) << f;
  }
  // The script's "up" carries no coordinates, so the position stays where the press left it, even
  // six frames after the release.
  EXPECT_EQ(s[20].position, (Vec2{960, 540}));
}

TEST(PointerState, PressAndReleaseInOneFrameSetBothFlags) {
  TestApp t;
  t.add_scene("S", probes::scene_of("[]"));
  t.load("S");
  // Both events are queued before the single step. The edge flags record what happened during the
  // frame, while held tells how it ended, here with the pointer up.
  Input::get().queue_down({5, 5});
  Input::get().queue_up();
  t.step(1);
  EXPECT_TRUE(Input::get().pressed());
  EXPECT_TRUE(Input::get().released());
  EXPECT_FALSE(Input::get().held());
}

TEST(PointerState, TheFramePathIsEveryPointTheFingerWentThroughInTheFrame) {
  // Each case: what the frame before ends with (a finger down at (1, 1), or none), then the events
  // of one frame.
  struct Ev {
    char kind;  // d down, m move, u up
    Vec2 p;
  };
  struct Case {
    const char* what;
    // When true, the press gets a frame of its own, so the tested frame starts already held and
    // its path begins at the carried-over point (1, 1). In the last case the second press restarts
    // the path, dropping the first tap and the hover to (8, 8), which leaves (9, 9).
    bool held_before;
    std::vector<Ev> events;
    std::vector<Vec2> path;
  } cases[] = {
      {"held, still", true, {}, {{1, 1}}},
      {"held, two moves", true, {{'m', {2, 2}}, {'m', {3, 3}}}, {{1, 1}, {2, 2}, {3, 3}}},
      {"a press and moves", false, {{'d', {5, 5}}, {'m', {6, 6}}, {'m', {7, 6}}}, {{5, 5}, {6, 6}, {7, 6}}},
      {"moves then the release", true, {{'m', {2, 2}}, {'u', {4, 4}}}, {{1, 1}, {2, 2}, {4, 4}}},
      {"a hovering mouse", false, {{'m', {2, 2}}, {'m', {3, 3}}}, {}},
      {"a tap, then a second press", false, {{'d', {1, 2}}, {'u', {1, 2}}, {'m', {8, 8}}, {'d', {9, 9}}}, {{9, 9}}},
  };
  for (const Case& c : cases) {
    TestApp t;
    t.add_scene("S", probes::scene_of("[]"));
    t.load("S");
    Input& in = Input::get();
    if (c.held_before) {
      in.queue_down({1, 1});
      t.step(1);
    }
    for (const Ev& e : c.events) {
      if (e.kind == 'd') in.queue_down(e.p);
      if (e.kind == 'm') in.queue_move(e.p);
      if (e.kind == 'u') in.queue_up_at(e.p);
    }
    t.step(1);
    EXPECT_EQ(in.frame_path(), c.path) << c.what;
    // A gesture the UI takes is not the world's.
    in.take_gesture();
    // Only cases with a press in this frame check the emptied path; those held from the frame
    // before skip it.
    if (in.pressed()) {
      EXPECT_TRUE(in.frame_path().empty()) << c.what;
    }
  }
}

TEST(PointerState, KeysFromTheScript) {
  TestApp t;
  t.add_scene("S", probes::scene_of("[]"));
  t.load("S");
  // The key counts as held in frame 5 but no longer in frame 6, where only key_up is set.
  const auto s = run_script(t, "5 key space down\n6 key space up\n", 8);
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(s[f].key_down, f == 5) << f;
    EXPECT_EQ(s[f].key, f == 5) << f;
    EXPECT_EQ(s[f].key_up, f == 6) << f;
  }
}

TEST(PointerState, ScreenCornersThroughTheMainCamera) {
  TestApp t({.screen_w = 1920, .screen_h = 1080});
  t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "Main Camera", "tag": "MainCamera",
    "transform": {"p": [0, 0, -10]}, "components": [{"id": 2, "type": "Camera", "fields": {"orthographic_size": 5}}]}])"));
  t.load("S");
  struct Case {
    Vec2 px;
    Vec2 world;
  };
  // An orthographic size of 5 is half the view height, so half the width is 5 * 1920 / 1080 =
  // 8.8889. Pixel (0, 0) maps to the bottom left. The expected x is rounded to four decimals,
  // hence its looser tolerance.
  for (Case c : {Case{{1920, 1080}, {8.8889f, 5}}, Case{{0, 0}, {-8.8889f, -5}}}) {
    t.pointer_down(c.px);
    t.step(1);
    ASSERT_TRUE(Input::get().pressed());
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Depth 10 is the distance from the camera at z = -10 to the plane z = 0.
    const Vec3 w = cam->screen_to_world(Vec3{Input::get().position().x, Input::get().position().y, 10});
    EXPECT_NEAR(w.x, c.world.x, 1e-3);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
    // Releasing and stepping lets the next corner begin with a fresh press.
    t.pointer_up();
    t.step(1);
  }
}

TEST(InputScriptParse, RefusedLinesNameFileLineAndReason) {
  // A token of 1,048,576 characters, used as a verb and as a time, to check that messages quote
  // only a short piece of bad input.
  const std::string huge(1 << 20, 'z');
  struct Row {
    std::string text;
    std::string says;
  } rows[] = {
      {"0 down 1 2\n@nan tap 1 1", "s.txt:2: bad time @nan"},
      {"+inf up", "s.txt:1: bad time +inf"},
      {"5 tap nan nan", "s.txt:1: tap needs X Y"},
      {"5 tap inf inf", "s.txt:1: tap needs X Y"},
      {"5 move 1 -inf", "s.txt:1: move needs X Y"},
      {"5 drag-object A 1 2 nan", "s.txt:1: drag-object needs PATH X Y SECONDS"},
      {"+0 scene Menu", "s.txt:1: \"scene NAME\" is a line of its own"},
      {"1 " + huge, "s.txt:1: unknown verb zzzz"},
      {"@" + huge, "s.txt:1: bad time @zzz"},
  };
  for (const Row& r : rows) {
    InputScript script;
    std::string err;
    EXPECT_FALSE(script.parse(r.text, "s.txt", err));
    // rfind from position 0 matches a prefix only, so the message may continue after the expected
    // text, within the length limit below.
    EXPECT_EQ(err.rfind(r.says, 0), 0u) << err.substr(0, 200);
    EXPECT_LT(err.size(), 200u);
  }
  InputScript ok;
  std::string err;
  // Accepted forms: a scene line without a time, a + time, a fractional @ time, and negative or
  // exponent coordinates (4e2 is 400).
  EXPECT_TRUE(ok.parse("scene Menu\n+0 tap 1 2\n@1.5 move -3 4e2", "s.txt", err)) << err;
}

namespace {
// Counts taps on its object. It must return true from wants_pointer, as components that don't ask
// for pointer events receive none.
class TapCounter : public Component {
  ENG_COMPONENT(TapCounter, Component)
 public:
  int taps = 0;
  bool wants_pointer() const override { return true; }
  void on_pointer_tap() override { ++taps; }
};
}  // namespace

TEST(PointerState, ASlowFrameTapsWhereTheFingerWentDownAndUp) {
  // Press, release and a move away reach one frame (the window was busy): the tap lands at the
  // press and release points, not where the pointer ended.
  TestApp t({.types = {[](Registry& r) { r.add<TapCounter>(); }}});
  t.add_scene("S", probes::scene_of(R"([
    {"id": 1, "name": "Cam", "tag": "MainCamera", "transform": {"p": [0, 0, -10]},
     "components": [{"id": 2, "type": "Camera", "fields": {"orthographic_size": 5}}]},
    {"id": 3, "name": "Target", "components": [{"id": 4, "type": "BoxCollider", "fields": {"size": [2, 2]}},
                                            {"id": 5, "type": "TapCounter"}]}])"));
  t.load("S");
  t.step(1);
  Input& in = Input::get();
  // At 1920 by 1080 one world unit is 108 pixels, so the 2 by 2 box spans x 852 to 1068 and y 432
  // to 648. The press and release fall inside it and (100, 100) far outside, so a hit test at the
  // final position would count no tap.
  in.queue_down({960, 540});
  in.queue_up_at({960, 540});
  in.queue_move({100, 100});
  t.step(1);
  EXPECT_EQ(in.press_position(), (Vec2{960, 540}));
  EXPECT_EQ(in.release_position(), (Vec2{960, 540}));
  EXPECT_EQ(in.position(), (Vec2{100, 100}));
  EXPECT_EQ(t.world().find_by_path("Target")->get_component<TapCounter>()->taps, 1);
}
