// UI canvases: layout in the three modes, pointer routing and blocking, buttons, input fields,
// scroll views and layout groups, all headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/draw_list.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_module.h"
#include "support/probes.h"
#include "support/test_app.h"

using namespace eng;
using probes::scene_of;

namespace {

// Counts collider taps on its object.
class TapCounter : public Component {
  ENG_COMPONENT(TapCounter, Component)
 public:
  // Presses and taps are counted apart, because a press that is not released as a tap raises only
  // the first.
  int taps = 0, presses = 0;
  bool wants_pointer() const override { return true; }
  void on_pointer_press() override { ++presses; }
  void on_pointer_tap() override { ++taps; }
};

// Switches the shelf's scrolling off when its collider is pressed, as the game does.
class ShelfStopper : public Component {
  ENG_COMPONENT(ShelfStopper, Component)
 public:
  bool wants_pointer() const override { return true; }
  void on_pointer_press() override {
    // The first scroll view in the world is taken, so this suits scenes with one shelf; with none
    // the press does nothing.
    if (auto* sv = world().find_first<ScrollView>()) sv->set_enabled(false);
  }
};

// What game code polling the pointer sees: frames with a press, a held pointer, a release.
class PollCounter : public Component {
  ENG_COMPONENT(PollCounter, Component)
 public:
  int presses = 0, holds = 0, releases = 0;
  void update() override {
    const Input& in = Input::get();
    // The flags add as 0 or 1, so these are counts of frames. A pointer is held in the frame of
    // its press but no longer in the frame of its release.
    presses += in.pressed();
    holds += in.held();
    releases += in.released();
  }
};

void register_ui_test_types(Registry& r) {
  r.add<TapCounter>();
  r.add<ShelfStopper>();
  r.add<PollCounter>();
}

// Returned by value, so a test can add further types, such as the probes, before it builds its
// app.
TestAppOptions opts() {
  TestAppOptions o;
  o.types = {register_ui_test_types};
  return o;
}

// Component id 2 is what the camera canvases below refer to. With an orthographic size of 5 the
// view is 10 units high, so on a 1920 x 1080 screen one world unit is 108 pixels and the world
// origin is at the centre, pixel (960, 540).
const char* kCamera = R"({"id": 1, "name": "Cam", "tag": "MainCamera", "transform": {"p": [0, 0, -10]},
  "components": [{"id": 2, "type": "Camera", "fields": {"orthographic_size": 5}}]})";

// An overlay canvas (id 100) at scale 1; `children` are objects with "parent": 100 or deeper.
std::string overlay(const std::string& children, int order = 0) {
  // Ids 1, 2 and 100 to 102 are taken, so children must use others. Some tests insert one more
  // component by searching for the text that begins the entry with id 102, so changing its spacing
  // or its place after the canvas breaks them.
  return std::string("[") + kCamera + R"(, {"id": 100, "name": "Overlay", "rect": {},
    "components": [{"id": 101, "type": "Canvas", "fields": {"sorting_order": )" + std::to_string(order) +
         R"(}}, {"id": 102, "type": "CanvasScaler", "fields": {"reference_resolution": [1920, 1080], "match": 0.5}}]})" +
         (children.empty() ? "" : ", " + children) + "]";
}

// The press and the release are in separate frames, and the move to the release point comes in the
// release frame. Different points therefore make a press that is let go elsewhere.
void tap(TestApp& t, Vec2 down, Vec2 up) {
  t.pointer_down(down);
  t.step();
  t.pointer_move(up);
  t.pointer_up();
  t.step();
}

void expect_vec(Vec3 got, Vec3 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace

// The canvas plane lies 100 in front of a camera at z = -10, hence z = 90. The view's half height
// is 5 and its half width 5 * 16/9 = 8.8889, so an element whose anchors and pivot are the top
// right corner sits at (8.8889, 5).
TEST(Canvas, CameraCanvasElementsHaveWorldPositions) {
  TestApp t(opts());
  t.add_scene("S", scene_of(std::string("[") + kCamera + R"(,
    {"id": 10, "name": "CamCanvas", "rect": {}, "components": [
      {"id": 11, "type": "Canvas", "fields": {"render_mode": "Camera", "camera": {"ref": 2}, "plane_distance": 100}},
      {"id": 12, "type": "CanvasScaler", "fields": {"reference_resolution": [1920, 1080], "match": 0.5}}]},
    {"id": 20, "name": "Corner", "parent": 10,
     "rect": {"anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1], "pos": [0, 0], "size": [100, 100]},
     "components": [{"id": 21, "type": "Image"}]}])"));
  t.load("S");
  Object* corner = t.world().find_by_name("Corner");
  RectTransform rt(*corner);
  expect_vec(rt.position(), {8.8889f, 5, 90});
  Vec3 c[4];
  world_corners(*corner, c);
  // Corners 0 and 2 are opposite, so their mean is the centre. The element's 100 pixels are
  // 100/108 = 0.9259 units, and half of that off each coordinate gives 8.4259 and 4.5370.
  expect_vec((c[0] + c[2]) * 0.5f, {8.4259f, 4.5370f, 90});
  // A world point written to the element stays where it was put.
  rt.set_position({1, 2, 90});
  // The step runs a layout, which must take over the written point rather than put the element
  // back at its old anchored position.
  t.step();
  expect_vec(corner->transform().position(), {1, 2, 90});
  // Without its camera the canvas acts as an overlay until a camera is set.
  t.world().destroy(t.world().find_by_name("Cam"));
  // The canvas refers to a camera that is now destroyed. The step shows that a frame can run in
  // that state, and afterwards the mode in effect differs from the one in the scene data.
  t.step();
  Canvas* cv = t.world().find_by_name("CamCanvas")->get_component<Canvas>();
  EXPECT_EQ(cv->effective_mode(), CanvasMode::Overlay);
}

// Match 0 takes the width ratio, match 1 the height ratio, and values between blend them as
// powers. For 3840 x 1080 the ratios are 2 and 1, so at 0.5 the scale is the square root of 2,
// 1.41421, where a plain average would give 1.5.
TEST(Canvas, ScalerFormula) {
  CanvasScaler s;
  s.reference_resolution = {1920, 1080};
  struct Case { int w, h; float match, scale; };
  for (const Case& k : {Case{1920, 1080, 0.5f, 1.0f}, Case{3840, 2160, 0.0f, 2.0f}, Case{1920, 2160, 1.0f, 2.0f},
                        Case{1920, 2160, 0.0f, 1.0f}, Case{3840, 1080, 0.5f, 1.41421f}}) {
    s.match = k.match;
    EXPECT_NEAR(s.compute(k.w, k.h), k.scale, 1e-4f) << k.w << "x" << k.h << " match " << k.match;
  }
}

TEST(Canvas, OverlayElementPixelsAndHits) {
  TestApp t(opts());
  t.add_scene("S", scene_of(overlay(R"({"id": 20, "name": "Box", "parent": 100, "rect": {"size": [200, 100]},
    "components": [{"id": 21, "type": "Image"}]})")));
  t.load("S");
  Vec2 q[4];
  // The box is 200 x 100 around the screen centre (960, 540), so it spans 860 to 1060 and 490 to
  // 590. Corner 0 has the low values and corner 2 the high ones.
  ASSERT_TRUE(screen_corners(*t.world().find_by_name("Box"), q));
  EXPECT_NEAR(q[0].x, 860, 1e-3f);
  EXPECT_NEAR(q[2].x, 1060, 1e-3f);
  EXPECT_NEAR(q[0].y, 490, 1e-3f);
  EXPECT_NEAR(q[2].y, 590, 1e-3f);
  EXPECT_EQ(ui_raycast({900, 500}), t.world().find_by_name("Box"));
  EXPECT_EQ(ui_raycast({1100, 500}), nullptr);
  // Scripted taps land on the element's centre.
  auto p = Input::get().screen_point_of(*t.world().find_by_name("Box"));
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, 960, 1e-3f);
  EXPECT_NEAR(p->y, 540, 1e-3f);
}

TEST(Button, ClickHandlersInteractableAndReleaseElsewhere) {
  TestAppOptions o = opts();
  // The click handler in the scene data calls a method on a Probe, so that type has to be
  // registered before the scene loads.
  o.types.push_back(probes::register_probes);
  TestApp t(o);
  t.add_scene("S", scene_of(overlay(R"({"id": 20, "name": "Btn", "parent": 100, "rect": {"size": [200, 100]},
    "components": [{"id": 21, "type": "Image"}, {"id": 22, "type": "Button", "fields": {
      "on_click": [{"target": {"ref": 23}, "method": "Foo"}]}},
      {"id": 23, "type": "Probe", "fields": {"label": "btn", "log_updates": false}}]})")));
  t.load("S");
  auto* b = t.world().find_by_name("Btn")->get_component<Button>();
  std::vector<std::string> calls;
  // The journal is not cleared in this test, so this is a running total: 1 after the first tap, 2
  // after the second, and unchanged while clicks are refused.
  auto scene_bound = [] { return std::count(probes::journal().begin(), probes::journal().end(), "btn.Foo"); };
  b->on_click.add_listener([&] { calls.push_back("first"); });
  b->on_click.add_listener([&] { calls.push_back("second"); });
  tap(t, {960, 540}, {960, 540});
  // Listeners added at run time are called in the order in which they were added.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(scene_bound(), 1);
  EXPECT_EQ(selected_element(), b);

  calls.clear();
  b->remove_all_listeners();
  b->on_click.add_listener([&] { calls.push_back("new"); });
  tap(t, {960, 540}, {960, 540});
  EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
  EXPECT_EQ(scene_bound(), 2);  // scene-bound entries are not run-time listeners

  calls.clear();
  // The button spans x from 860 to 1060, so the release at 1500 is outside it and the press does
  // not become a click.
  tap(t, {960, 540}, {1500, 540});  // released elsewhere
  EXPECT_TRUE(calls.empty());
  b->interactable = false;
  tap(t, {960, 540}, {960, 540});
  EXPECT_TRUE(calls.empty());
  // Making the button not interactable stops the handlers from the scene data as well as the
  // run-time listeners.
  EXPECT_EQ(scene_bound(), 2);
  // A press on nothing clears the selection.
  tap(t, {10, 10}, {10, 10});
  EXPECT_EQ(selected_element(), nullptr);
}

// The cover comes after the button among the canvas's children and is larger, so it lies on top.
// As a raycast target it takes the press from the button. The crate behind the UI is tapped in
// both cases, because being a raycast target affects other UI elements and not colliders.
TEST(Button, RaycastTargetsBlockUiButNotColliders) {
  for (bool blocker_targets : {true, false}) {
    TestApp t(opts());
    t.add_scene("S", scene_of(overlay(R"(
      {"id": 20, "name": "Btn", "parent": 100, "rect": {"size": [200, 100]},
       "components": [{"id": 21, "type": "Image"}, {"id": 22, "type": "Button"}]},
      {"id": 30, "name": "Cover", "parent": 100, "rect": {"size": [400, 400]},
       "components": [{"id": 31, "type": "Image", "fields": {"raycast_target": )" +
                                      std::string(blocker_targets ? "true" : "false") + R"(}}]},
      {"id": 40, "name": "Crate", "components": [{"id": 41, "type": "BoxCollider", "fields": {"size": [2, 2]}},
       {"id": 42, "type": "TapCounter"}]})")));
    t.load("S");
    int clicks = 0;
    t.world().find_by_name("Btn")->get_component<Button>()->on_click.add_listener([&] { ++clicks; });
    t.step();
    tap(t, {960, 540}, {960, 540});
    EXPECT_EQ(clicks, blocker_targets ? 0 : 1) << blocker_targets;
    EXPECT_EQ(t.world().find_by_name("Crate")->get_component<TapCounter>()->taps, 1) << blocker_targets;
  }
}

TEST(Button, AWorldPointerBlockerKeepsItsPressesFromTheWorld) {
  // A panel over a crate: the panel's canvas may carry a blocker; the press lands on the panel's
  // button or beside it (on nothing of the UI), released where it was pressed.
  struct Case {
    const char* blocker;  // the blocker's "enabled", or "none"
    Vec2 at;
    bool world_sees;
    int clicks;
  } cases[] = {
      {"none", {960, 540}, true, 1},     // raycast targets alone never block the world
      {"true", {960, 540}, false, 1},    // the button under the blocker: the UI only
      {"false", {960, 540}, true, 1},    // a disabled blocker blocks nothing
      {"true", {1200, 540}, true, 0},    // beside the panel: no UI target, the crate gets it
  };
  for (const Case& c : cases) {
    TestApp t(opts());
    // An empty string leaves the scene without the component, which is a different case from one
    // that is present but disabled.
    const std::string blocker = std::string(c.blocker) == "none"
                                    ? std::string()
                                    : R"(, {"id": 103, "type": "WorldPointerBlocker", "enabled": )" + std::string(c.blocker) + "}";
    std::string scene = overlay(R"(
      {"id": 20, "name": "Btn", "parent": 100, "rect": {"size": [200, 100]},
       "components": [{"id": 21, "type": "Image"}, {"id": 22, "type": "Button"}]},
      {"id": 40, "name": "Crate", "components": [{"id": 41, "type": "BoxCollider", "fields": {"size": [6, 6]}},
       {"id": 42, "type": "TapCounter"}, {"id": 43, "type": "PollCounter"}]})");
    // The blocker goes into the canvas's own component list, just before the entry with id 102.
    // The fragment brings its own leading comma, so the data stays valid with or without it.
    scene.insert(scene.find(R"(, {"id": 102)"), blocker);
    t.add_scene("S", scene_of(scene));
    t.load("S");
    int clicks = 0;
    t.world().find_by_name("Btn")->get_component<Button>()->on_click.add_listener([&] { ++clicks; });
    t.step();
    t.pointer_down(c.at);
    // Three frames with the pointer down, counting that of the press, make the three holds
    // expected below. The release gets a frame of its own.
    t.step(3);
    t.pointer_up();
    t.step();
    Object* crate = t.world().find_by_name("Crate");
    const auto* taps = crate->get_component<TapCounter>();
    const auto* poll = crate->get_component<PollCounter>();
    const std::string what = std::string(c.blocker) + " at " + std::to_string(c.at.x);
    EXPECT_EQ(clicks, c.clicks) << what;
    EXPECT_EQ(taps->presses, c.world_sees ? 1 : 0) << what;
    EXPECT_EQ(taps->taps, c.world_sees ? 1 : 0) << what;
    // Game code that polls the input must be kept out just like collider callbacks, so both ways
    // of seeing the pointer are checked in each case.
    EXPECT_EQ(poll->presses, c.world_sees ? 1 : 0) << what;
    EXPECT_EQ(poll->holds, c.world_sees ? 3 : 0) << what;
    EXPECT_EQ(poll->releases, c.world_sees ? 1 : 0) << what;
  }
}

// Who owns a gesture is decided at the press and kept until the release. The panel vanishes
// midway, and asking again in each frame would then show the world a held pointer and a release
// without a press.
TEST(Button, ATakenGestureStaysHiddenToItsReleaseAndTheNextOneIsSeen) {
  TestApp t(opts());
  std::string scene = overlay(R"(
    {"id": 20, "name": "Panel", "parent": 100, "rect": {"size": [400, 400]},
     "components": [{"id": 21, "type": "Image"}]},
    {"id": 40, "name": "Crate", "components": [{"id": 41, "type": "BoxCollider", "fields": {"size": [6, 6]}},
     {"id": 42, "type": "TapCounter"}, {"id": 43, "type": "PollCounter"}]})");
  scene.insert(scene.find(R"(, {"id": 102)"), R"(, {"id": 103, "type": "WorldPointerBlocker"})");
  t.add_scene("S", scene_of(scene));
  t.load("S");
  t.step();
  Object* crate = t.world().find_by_name("Crate");
  const auto* taps = crate->get_component<TapCounter>();
  const auto* poll = crate->get_component<PollCounter>();
  // The panel goes away while the finger is down: the rest of that gesture is still the UI's.
  t.pointer_down({960, 540});
  t.step();
  // The UI reads the press through its own query, which still reports it when the ordinary ones
  // hide it from the world.
  EXPECT_TRUE(Input::get().ui_pressed());
  EXPECT_TRUE(Input::get().gesture_taken());
  t.world().find_by_name("Panel")->set_active(false);
  t.step(2);
  t.pointer_up();
  t.step();
  EXPECT_TRUE(Input::get().ui_released());
  // The counts cannot be negative, so a sum of 0 proves that each of the five is 0.
  EXPECT_EQ(taps->presses + taps->taps + poll->presses + poll->holds + poll->releases, 0);
  // The next gesture, pressed and released in one frame, is the world's.
  t.pointer_down({960, 540});
  // Both events arrive before one step, so that frame must report the press and the release, and
  // must also drop the taken state left by the gesture before.
  t.pointer_up();
  t.step();
  EXPECT_FALSE(Input::get().gesture_taken());
  EXPECT_EQ(taps->taps, 1);
  EXPECT_EQ(poll->presses, 1);
  EXPECT_EQ(poll->releases, 1);
}

TEST(Image, FillAmountIsClamped) {
  Image im;
  struct Case { float in, out; };
  for (const Case& k : {Case{1.2f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.25f, 0.25f}}) {
    im.set_fill_amount(k.in);
    EXPECT_FLOAT_EQ(im.fill_amount(), k.out) << k.in;
  }
}

// The field accepts digits up to 13 characters and copies its text to the label it refers to. Its
// content is kept as text, so the leading 0 stays.
TEST(InputField, TypingLimitSelectionAndEndEdit) {
  TestApp t(opts());
  t.add_scene("S", scene_of(overlay(R"(
    {"id": 20, "name": "Field", "parent": 100, "rect": {"size": [400, 80]},
     "components": [{"id": 21, "type": "Image"},
                    {"id": 22, "type": "InputField", "fields": {"character_limit": 13, "content_type": "IntegerNumber",
                                                               "text_component": {"ref": 31}}}]},
    {"id": 30, "name": "Label", "parent": 20, "rect": {"size": [400, 80]}, "components": [{"id": 31, "type": "Text"}]})")));
  t.load("S");
  auto* f = t.world().find_by_name("Field")->get_component<InputField>();
  std::vector<std::string> changes, more;
  f->on_value_changed.add([&](const std::string& s) { changes.push_back(s); });
  f->on_value_changed.add([&](const std::string& s) { more.push_back(s); });
  std::string ended;
  f->on_end_edit_event.add([&](const std::string& s) { ended = s; });
  t.text("05");
  t.step();
  // Text typed without focus is dropped rather than held back, as the first change after the tap
  // is just "0".
  EXPECT_TRUE(changes.empty());  // not focused yet
  tap(t, {960, 540}, {960, 540});
  EXPECT_TRUE(f->is_focused());
  t.text("05");
  t.step();
  // The change event fires once per accepted character with the text so far, not once per frame,
  // and each listener gets the same sequence.
  EXPECT_EQ(changes, (std::vector<std::string>{"0", "05"}));
  EXPECT_EQ(more, changes);
  t.text("x1234567890123");  // a letter is refused, then the limit cuts
  t.step();
  // The letter is refused without ending the input. Two characters are there already, so 11 of the
  // 13 digits that follow still fit, and the last two are cut.
  EXPECT_EQ(f->text(), "0512345678901");
  EXPECT_EQ(f->length(), 13);
  EXPECT_EQ(t.world().find_by_name("Label")->get_component<Text>()->text, "0512345678901");
  t.key("return", true);
  t.step();
  EXPECT_FALSE(f->is_focused());
  // Return ends the edit, takes the focus away and hands the final text to the end-edit event.
  EXPECT_EQ(ended, "0512345678901");
  f->select();
  EXPECT_EQ(selected_element(), f);
  EXPECT_TRUE(f->is_focused());
  // Selecting and clicking it again every frame keeps the text and the focus.
  for (int i = 0; i < 3; ++i) {
    set_selected_element(f);
    // A click on a field that already has the focus must not restart the edit, which could clear
    // the text or drop the focus.
    f->pointer_click();
    t.step();
  }
  EXPECT_TRUE(f->is_focused());
  EXPECT_EQ(f->text(), "0512345678901");
}

// The pointer goes down at x = 1000 and moves by to_x - 500 in four steps: by -100 in the first
// and last case, by -5 in the second, which stays under the drag threshold. The canvas scale is 1,
// so pixels and canvas units are the same.
TEST(ScrollView, DragThresholdAndDisabling) {
  // A 400 x 100 viewport at the screen centre holding content 1000 wide, left edges aligned.
  const std::string scene = overlay(R"(
    {"id": 20, "name": "Shelf", "parent": 100, "rect": {"size": [400, 100]},
     "components": [{"id": 21, "type": "Image"}, {"id": 22, "type": "ScrollView", "fields": {"content": {"ref": 30}}}]},
    {"id": 30, "name": "Content", "parent": 20,
     "rect": {"anchor_min": [0, 0.5], "anchor_max": [0, 0.5], "pivot": [0, 0.5], "size": [1000, 100]}})");
  struct Case { float to_x; bool disable_at_press; float moved; };
  for (const Case& k : {Case{400, false, -100}, Case{495, false, 0}, Case{400, true, 0}}) {
    TestApp t(opts());
    t.add_scene("S", scene_of(scene));
    t.load("S");
    Object* content = t.world().find_by_name("Content");
    // The movement is measured from here, so the check does not depend on where the layout puts
    // the content at first.
    const float x0 = RectTransform(*content).anchored_position().x;
    t.pointer_down({1000, 540});
    t.step();
    // The press has already been seen by the scroll view, so this covers switching it off between
    // the press and the first movement.
    if (k.disable_at_press) t.world().find_by_name("Shelf")->get_component<ScrollView>()->set_enabled(false);
    for (int i = 1; i <= 4; ++i) {
      t.pointer_move({1000 + (k.to_x - 500) * i / 4.0f, 540});
      t.step();
    }
    // The content follows by the full 100, so the distance spent on passing the threshold is not
    // lost.
    EXPECT_NEAR(RectTransform(*content).anchored_position().x - x0, k.moved, 1e-3f) << k.to_x << " " << k.disable_at_press;
    t.pointer_up();
    t.step();
  }
}

TEST(ScrollView, DisablingStopsADragAndAColliderPressCanStopItFirst) {
  const std::string scene = overlay(R"(
    {"id": 20, "name": "Shelf", "parent": 100, "rect": {"size": [400, 100]},
     "components": [{"id": 21, "type": "Image"}, {"id": 22, "type": "ScrollView", "fields": {"content": {"ref": 30}}}]},
    {"id": 30, "name": "Content", "parent": 20,
     "rect": {"anchor_min": [0, 0.5], "anchor_max": [0, 0.5], "pivot": [0, 0.5], "size": [1000, 100]}},
    {"id": 40, "name": "Egg", "transform": {"p": [0, 0, 0]},
     "components": [{"id": 41, "type": "BoxCollider", "fields": {"size": [0.5, 0.5]}}, {"id": 42, "type": "ShelfStopper"}]})");
  TestApp t(opts());
  t.add_scene("S", scene_of(scene));
  t.load("S");
  Object* content = t.world().find_by_name("Content");
  auto* sv = t.world().find_by_name("Shelf")->get_component<ScrollView>();
  Object* egg = t.world().find_by_name("Egg");
  // The egg lies under the shelf's centre and would switch scrolling off when pressed, so it stays
  // out of the way during the first half of the test.
  egg->set_active(false);
  t.step();
  // A drag in progress stops when the component is disabled.
  t.pointer_down({1100, 540});
  t.step();
  t.pointer_move({1050, 540});
  t.step();
  EXPECT_TRUE(sv->dragging());
  const float at_disable = RectTransform(*content).anchored_position().x;
  // Content 1000 wide in a view of 400 can move 600 to the left, so neither this drag of 50 nor
  // the later ones reach an end that could hide a movement.
  EXPECT_NEAR(at_disable, -50, 1e-3f);
  sv->set_enabled(false);
  // The pointer is still down and moves another 50. A drag that was only hidden, not ended, would
  // bring the content to -100.
  t.pointer_move({1000, 540});
  t.step();
  EXPECT_FALSE(sv->dragging());
  EXPECT_NEAR(RectTransform(*content).anchored_position().x, at_disable, 1e-3f);
  t.pointer_up();
  t.step();
  // Enabled again; a press on the egg's collider switches scrolling off before any drag.
  sv->set_enabled(true);
  egg->set_active(true);
  t.step();
  // The press is over both the shelf and the egg. No world pointer blocker is on the canvas, so
  // the collider gets it too and its callback disables the scroll view.
  t.pointer_down({960, 540});
  t.step();
  for (int i = 1; i <= 4; ++i) {
    t.pointer_move({960.0f - 25 * i, 540});
    t.step();
  }
  EXPECT_FALSE(sv->enabled());
  // The pointer went 100 to the left in four frames, so an unchanged position shows that the
  // collider's press was handled before the scroll view could begin a drag.
  EXPECT_NEAR(RectTransform(*content).anchored_position().x, at_disable, 1e-3f);
}

TEST(LayoutGroup, HorizontalPlacementFollowsSiblingOrder) {
  TestApp t(opts());
  t.add_scene("S", scene_of(overlay(R"(
    {"id": 20, "name": "Row", "parent": 100, "rect": {"size": [600, 100]},
     "components": [{"id": 21, "type": "HorizontalLayoutGroup", "fields": {"spacing": 10}}]},
    {"id": 30, "name": "A", "parent": 20, "rect": {"size": [100, 100]}},
    {"id": 31, "name": "B", "parent": 20, "rect": {"size": [100, 100]}},
    {"id": 32, "name": "C", "parent": 20, "rect": {"size": [100, 100]}})")));
  t.load("S");
  Object* row = t.world().find_by_name("Row");
  auto left = [&](const char* n) {
    Object* o = t.world().find_by_name(n);
    const UiRect r = layout_rect(*o);  // lays out before the position is read
    // The local position is that of the pivot and the rectangle's x is measured from the pivot, so
    // their sum is the child's left edge. Taking off the row's own x makes it a distance from the
    // row's left edge.
    return o->transform().local_position().x + r.x - layout_rect(*row).x;
  };
  EXPECT_NEAR(left("A"), 0, 1e-3f);
  EXPECT_NEAR(left("B"), 110, 1e-3f);
  EXPECT_NEAR(left("C"), 220, 1e-3f);
  // No frame is stepped after the reorder: reading a rectangle lays out what is out of date. The
  // order is now C, A, B, so A moves to 100 + 10 = 110.
  t.world().find_by_name("C")->transform().set_sibling_index(0);
  EXPECT_NEAR(left("C"), 0, 1e-3f);
  EXPECT_NEAR(left("A"), 110, 1e-3f);
  // Inactive children leave no gap.
  t.world().find_by_name("A")->set_active(false);
  // C is first and B follows directly at 110. A gap kept for the inactive A would put B at 220.
  EXPECT_NEAR(left("B"), 110, 1e-3f);
}

TEST(LayoutGroup, ContentSizeFitterGrowsWithChildren) {
  TestApp t(opts());
  t.add_scene("S", scene_of(overlay(R"(
    {"id": 20, "name": "Row", "parent": 100, "rect": {"size": [0, 100]},
     "components": [{"id": 21, "type": "HorizontalLayoutGroup", "fields": {"spacing": 10, "padding": {"left": 5, "right": 5}}},
                    {"id": 22, "type": "ContentSizeFitter", "fields": {"horizontal_fit": "PreferredSize"}}]},
    {"id": 30, "name": "A", "parent": 20, "rect": {"size": [100, 100]}},
    {"id": 31, "name": "B", "parent": 20, "rect": {"size": [50, 100]}})")));
  t.load("S");
  // Left padding 5, A 100, spacing 10, B 50 and right padding 5 make 170. The width of 0 in the
  // scene data is replaced by the fitted one.
  EXPECT_NEAR(layout_rect(*t.world().find_by_name("Row")).w, 170, 1e-3f);
}

TEST(Canvas, CameraCanvasesSortAndTakeThePointerByOrder) {
  TestApp t(opts());
  // Each call uses four ids in a row, starting at the one given: the canvas object, its canvas,
  // the image object and its image. Ids passed to two calls must therefore be at least 4 apart.
  auto canvas = [](int id, const char* name, int order) {
    return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "rect": {}, "components": [
      {"id": )" + std::to_string(id + 1) + R"(, "type": "Canvas", "fields": {"render_mode": "Camera", "camera": {"ref": 2},
       "sorting_order": )" + std::to_string(order) + R"(}}]},
      {"id": )" + std::to_string(id + 2) + R"(, "name": ")" + name + R"(Img", "parent": )" + std::to_string(id) +
           R"(, "rect": {"size": [300, 300]}, "components": [{"id": )" + std::to_string(id + 3) + R"(, "type": "Image"}]})";
  };
  // The canvas with the higher order comes first in the scene, so drawing in scene order would
  // give the wrong result and fail the test.
  t.add_scene("S", scene_of(std::string("[") + kCamera + "," + canvas(10, "High", 155) + "," + canvas(20, "Low", 10) + "]"));
  t.load("S");
  auto list = build_draw_list(*Camera::main());
  // A canvas is a single entry in the draw list, however many elements it holds, so two canvases
  // give two entries.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].unit->name(), "Low");
  EXPECT_EQ(list[1].unit->name(), "High");
  // Pointer order runs against draw order: the canvas drawn last is on top and is asked first.
  EXPECT_EQ(canvases_in_pointer_order()[0]->name(), "High");
  EXPECT_EQ(ui_raycast({960, 540}), t.world().find_by_name("HighImg"));
}

// The child has no trigger of its own, so its press goes up to the parent that has one. The
// release happens far outside the item and is still delivered to it, which keeps each down paired
// with an up.
TEST(EventTrigger, PointerDownAndUpBoundInSceneData) {
  TestAppOptions o = opts();
  o.types.push_back(probes::register_probes);
  TestApp t(o);
  t.add_scene("S", scene_of(overlay(R"(
    {"id": 20, "name": "Item", "parent": 100, "rect": {"size": [200, 100]},
     "components": [{"id": 21, "type": "Image"},
       {"id": 22, "type": "EventTrigger", "fields": {
         "on_pointer_down": [{"target": {"ref": 23}, "method": "Foo"}],
         "on_pointer_up": [{"target": {"ref": 23}, "method": "Bar"}]}},
       {"id": 23, "type": "Probe", "fields": {"label": "item", "log_updates": false}}]},
    {"id": 30, "name": "Child", "parent": 20, "rect": {"size": [50, 50]}, "components": [{"id": 31, "type": "Image"}]})")));
  t.load("S");
  tap(t, {960, 540}, {1500, 900});  // down on the child bubbles up; up goes to the pressed element
  std::vector<std::string> calls;
  for (auto& e : probes::journal())
    if (e == "item.Foo" || e == "item.Bar") calls.push_back(e);
  EXPECT_EQ(calls, (std::vector<std::string>{"item.Foo", "item.Bar"}));
}

// The nested canvas sorts by its own order among the other things the camera draws. With orders
// 10, 15 and 27 the sprite comes between the root and its own child canvas, which is impossible if
// the child is drawn as part of the root.
TEST(Canvas, NestedCanvasOverridingSortingIsItsOwnUnit) {
  TestApp t(opts());
  t.add_resource("Sprites/Unit", "sprite", R"({"size": [100, 100]})");
  t.add_scene("S", scene_of(std::string("[") + kCamera + R"(,
    {"id": 5, "name": "Impact", "components": [{"id": 6, "type": "SpriteRenderer",
      "fields": {"sprite": {"asset": "Sprites/Unit"}, "sorting_order": 15}}]},
    {"id": 10, "name": "Root", "rect": {}, "components": [
      {"id": 11, "type": "Canvas", "fields": {"render_mode": "Camera", "camera": {"ref": 2}, "sorting_order": 10}}]},
    {"id": 20, "name": "Copy", "parent": 10, "rect": {"size": [100, 100]}, "components": [
      {"id": 21, "type": "Canvas", "fields": {"override_sorting": true, "sorting_order": 27}}]},
    {"id": 30, "name": "CopyImg", "parent": 20, "rect": {"size": [100, 100]}, "components": [{"id": 31, "type": "Image"}]},
    {"id": 40, "name": "RootImg", "parent": 10, "rect": {"size": [500, 500]}, "components": [{"id": 41, "type": "Image"}]}])"));
  t.load("S");
  std::vector<std::string> order;
  // An entry stands for either a renderer or a canvas, so the name is taken from whichever is set.
  for (const DrawEntry& e : build_draw_list(*Camera::main()))
    order.push_back(e.renderer ? e.renderer->name() : e.unit->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Root", "Impact", "Copy"}));
  Canvas* root = t.world().find_by_name("Root")->get_component<Canvas>();
  // The nested canvas's image must be missing from the root's own order, or it would be drawn
  // there a second time, below the sprite.
  for (Object* o : canvas_draw_order(*root)) EXPECT_NE(o->name(), "CopyImg");
  // The copy is on top of the root's image under the pointer.
  EXPECT_EQ(ui_raycast({960, 540}), t.world().find_by_name("CopyImg"));
}

TEST(Text, WrapKeepsTheLogicalOrder) {
  // One unit per byte: easy widths.
  auto bytes = [](const std::string& s) { return static_cast<float>(s.size()); };
  // The text "aa bb" is exactly 5 wide and fits, so the limit itself is allowed. The space at the
  // break belongs to neither line.
  EXPECT_EQ(wrap_lines("aa bb cc", true, 5, bytes), (std::vector<std::string>{"aa bb", "cc"}));
  EXPECT_EQ(wrap_lines("aa bb cc", false, 5, bytes), (std::vector<std::string>{"aa bb cc"}));
  EXPECT_EQ(wrap_lines("aa\nbb", true, 50, bytes), (std::vector<std::string>{"aa", "bb"}));
  // A word wider than the limit is not split: it gets a line to itself and overflows.
  EXPECT_EQ(wrap_lines("toolongword x", true, 5, bytes), (std::vector<std::string>{"toolongword", "x"}));
  // Arabic is logical text too: the sentence's first words fill the first line (the renderer
  // lays each line out right to left).
  const std::string a = "\u0628\u0628", b = "\u062A\u062A", c = "\u062B\u062B";  // 4 bytes each
  // Two words and the space between them are 4 + 1 + 4 = 9 bytes, just the width given, so the
  // third word goes to the second line.
  EXPECT_EQ(wrap_lines(a + " " + b + " " + c, true, 9, bytes), (std::vector<std::string>{a + " " + b, c}));
}

// A layout that called itself once per level could run out of stack at this depth, and one that
// laid out the ancestors again for each element would take quadratic time.
TEST(Layout, ChainTwentyThousandDeepIsLaidOutEachFrame) {
  TestApp t(opts());
  t.add_scene("S", scene_of(overlay("")));
  t.load("S");
  World& w = t.world();
  Object* parent = w.find_by_name("Overlay");
  const int depth = 20000;
  for (int i = 0; i < depth; ++i) {
    Object* o = w.create_object("E", &parent->transform());
    RectData r;
    r.size_delta = {10, 10};
    // Each element sits one unit to the right of its parent, so the last is at 960 + 20000. A
    // level that was skipped or applied twice shows up as an error in that sum.
    r.anchored_position = {1, 0};
    o->rect() = r;
    parent = o;
  }
  parent->add_component<Image>();
  t.step(3);
  expect_vec(parent->transform().position(), {960.0f + depth, 540, 0});
  // The point is far outside the 1920 pixels of the screen; the ray test goes by the rectangles
  // and does not cut them off at the screen's edge.
  EXPECT_EQ(ui_raycast({960.0f + depth, 540}), parent);
  // A change near the root moves the whole chain at the next read.
  RectTransform(*w.find_by_name("Overlay")->transform().child(0)->object()).set_anchored_position({-999, 0});
  t.step(1);
  // The first link goes from 1 to -999, a shift of -1000 that has to reach the last of the 20000
  // elements.
  expect_vec(parent->transform().position(), {960.0f + depth - 1000, 540, 0});
}

// Rectangles are kept between reads, so each way of changing the layout has to mark them as out of
// date. The cases build on one another in order: A keeps the width of 200 from the first one, for
// example.
TEST(Layout, KeptRectanglesFollowEveryKindOfChange) {
  TestApp t(opts());
  t.add_scene("S", scene_of(overlay(R"(
    {"id": 20, "name": "Row", "parent": 100, "rect": {"size": [600, 100]},
     "components": [{"id": 21, "type": "HorizontalLayoutGroup", "fields": {"spacing": 10}}]},
    {"id": 30, "name": "A", "parent": 20, "rect": {"size": [100, 100]}},
    {"id": 31, "name": "B", "parent": 20, "rect": {"size": [100, 100]}},
    {"id": 40, "name": "Free", "parent": 100, "rect": {"anchor_min": [0, 0], "anchor_max": [0, 0], "size": [50, 50]}})")));
  t.load("S");
  World& w = t.world();
  Object* a = w.find_by_name("A");
  Object* b = w.find_by_name("B");
  Object* free_el = w.find_by_name("Free");
  auto x_of = [](Object* o) { return RectTransform(*o).position().x; };
  t.step(1);
  // B's starting position, with A 100 wide in front of it. The first two cases are measured from
  // it: A growing by 100 moves B by +100, and A leaving takes away its 100 and the spacing of 10.
  const float b0 = x_of(b);
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool()> holds;
  };
  const Case cases[] = {
      {"rect data written directly", [&] { a->rect()->size_delta.x = 200; }, [&] { return std::fabs(x_of(b) - (b0 + 100)) < 1e-3f; }},
      {"a sibling deactivated", [&] { a->set_active(false); }, [&] { return std::fabs(x_of(b) - (b0 - 110)) < 1e-3f; }},
      {"a sibling reactivated and reordered",
       [&] {
         a->set_active(true);
         b->transform().set_sibling_index(0);
       },
       [&] { return x_of(b) < x_of(a); }},
      {"the group's spacing, from the next frame",
       [&] {
         // B, 100 wide, is now before A, 200 wide, so their centres are 50 + 50 + 100 = 200 apart.
         // The field is written directly and is noticed by the next frame, hence the step.
         w.find_by_name("Row")->get_component<LayoutGroup>()->spacing = 50;
         t.step(1);
       },
       [&] { return std::fabs(x_of(a) - x_of(b) - 200) < 1e-3f; }},
      {"a transform write is adopted", [&] { free_el->transform().set_position({300, 200, 0}); },
       [&] { return std::fabs(RectTransform(*free_el).anchored_position().x - 300) < 1e-3f; }},
      {"the screen size",
       [&] {
         // Half the screen size halves the canvas scale to 0.5. The canvas stays 1920 of its own
         // units wide, while the element placed at 300 is now at pixel 150.
         Screen::set_size(960, 540);
         t.step(1);
       },
       [&] { return std::fabs(layout_rect(*w.find_by_name("Overlay")).w - 1920) < 1e-3f && std::fabs(x_of(free_el) - 150) < 1e-3f; }},
  };
  for (const Case& c : cases) {
    // The changes that do not step a frame themselves are checked by the read right after them,
    // with no frame between.
    c.change();
    EXPECT_TRUE(c.holds()) << c.what;
  }
  // The screen size is shared state outside the app, so it is put back for the tests that follow.
  Screen::set_size(1920, 1080);
}

TEST(Canvas, PointsThatAreNotFiniteHitNothing) {
  TestApp t(opts());
  t.add_scene("S", scene_of(overlay(R"({"id": 20, "name": "Full", "parent": 100, "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]},
    "components": [{"id": 21, "type": "Image"}]})")));
  t.load("S");
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  // The element covers the whole canvas, so an ordinary point must hit it. This shows that the
  // misses below come from the coordinates.
  EXPECT_EQ(ui_raycast({960, 540}), t.world().find_by_name("Full"));
  // Comparisons with NaN are false, so a check that rejects points beyond an edge would let NaN
  // through. The last two points have one usable coordinate, to show that a single bad one is
  // enough.
  for (Vec2 p : {Vec2{nan, nan}, Vec2{inf, inf}, Vec2{-inf, 540}, Vec2{960, nan}}) EXPECT_EQ(ui_raycast(p), nullptr);
}

namespace {

// Moves its element by its anchored position every frame.
class Sway : public Component {
  ENG_COMPONENT(Sway, Component)
 public:
  float t = 0;
  void update() override {
    t += Time::dt();
    // The sine gives a new position in nearly each frame, up to 10 to either side, so the element
    // keeps the layout at work.
    RectTransform(*object()).set_anchored_position({std::sin(t * 3) * 10.0f, 0});
  }
};

// A copy of one element's layout, so that a result can be kept while the same elements are laid
// out again. The path names the element in a failure message.
struct Laid {
  std::string path;
  UiRect rect;
  Vec3 position;
};

// Every active element's rectangle and world position, as laid out now.
std::vector<Laid> laid_out(World& w) {
  std::vector<Laid> out;
  for (Object* o : w.hierarchy_order(false))
    if (o->has_rect()) out.push_back({o->path(), layout_rect(*o), o->transform().position()});
  return out;
}

}  // namespace

// After each change the layout is taken twice: once as the ordinary frame updates it, and once
// after it has been marked as changed and laid out in full. Any difference means that the ordinary
// update missed something the write reaches.
TEST(Layout, AWriteLaysOutWhatItReachesAsAFullPassWould) {
  TestApp t(opts());
  t.add_scene("S", scene_of(overlay(R"(
    {"id": 20, "name": "Panel", "parent": 100, "rect": {"size": [400, 300], "pos": [100, 50]}},
    {"id": 21, "name": "Stretch", "parent": 20, "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "size": [-20, -20]}},
    {"id": 22, "name": "Corner", "parent": 21, "rect": {"anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1], "size": [30, 30]}},
    {"id": 23, "name": "Fixed", "parent": 20, "rect": {"anchor_min": [0, 0], "anchor_max": [0, 0], "size": [50, 50], "pos": [25, 25]}},
    {"id": 30, "name": "Row", "parent": 100, "rect": {"size": [0, 120], "pos": [0, -300]},
     "components": [{"id": 301, "type": "HorizontalLayoutGroup", "fields": {"spacing": 10, "child_alignment": "LowerLeft"}},
                    {"id": 302, "type": "ContentSizeFitter", "fields": {"horizontal_fit": "PreferredSize"}}]},
    {"id": 31, "name": "A", "parent": 30, "rect": {"size": [100, 100]}},
    {"id": 32, "name": "Col", "parent": 30, "rect": {"size": [80, 0]},
     "components": [{"id": 321, "type": "VerticalLayoutGroup", "fields": {"spacing": 5}},
                    {"id": 322, "type": "ContentSizeFitter", "fields": {"vertical_fit": "PreferredSize"}}]},
    {"id": 33, "name": "C1", "parent": 32, "rect": {"size": [80, 40]}},
    {"id": 34, "name": "C2", "parent": 32, "rect": {"size": [80, 40]}},
    {"id": 35, "name": "B", "parent": 30, "rect": {"size": [100, 100]}},
    {"id": 40, "name": "Other", "parent": 100, "rect": {"anchor_min": [0, 1], "anchor_max": [0, 1], "size": [60, 60], "pos": [40, -40]}})")));
  t.load("S");
  World& w = t.world();
  t.step(1);
  auto el = [&](const char* n) { return w.find_by_name(n); };
  Transform& other = el("Other")->transform();
  // Taken once, before the first case. No case touches this element or anything it depends on, so
  // the stamp has to stay the same to the end.
  const uint64_t other_stamp = other.change_stamp();
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool()> holds;  // beyond agreeing with a full pass
  };
  // Filled in by one case's change and read by its check, so it has to live outside both
  // functions.
  Vec3 corner_before{};
  const Case cases[] = {
      {"a leaf moves", [&] { RectTransform(*el("Corner")).set_anchored_position({-5, -5}); },
       [&] { return std::fabs(layout_rect(*el("Corner")).w - 30) < 1e-3f; }},
      {"a parent grows: its stretched child and that child's corner follow",
       [&] { el("Panel")->rect()->size_delta = {600, 400}; },
       [&] { return std::fabs(layout_rect(*el("Stretch")).w - 580) < 1e-3f; }},
      {"a parent moved by its transform takes its descendants along",
       [&] {
         // Read before the move. The corner is a grandchild of the panel, so the shift of (30, 20)
         // has to pass through the stretched element between them.
         corner_before = el("Corner")->transform().position();
         el("Panel")->transform().translate({30, 20, 0});
       },
       [&] {
         const Vec3 c = el("Corner")->transform().position();
         return std::fabs(c.x - corner_before.x - 30) < 1e-3f && std::fabs(c.y - corner_before.y - 20) < 1e-3f;
       }},
      {"anchors move to the other corner", [&] { RectTransform(*el("Fixed")).set_anchors({1, 1}, {1, 1}); }, [] { return true; }},
      {"a group child grows: its siblings shift and the fitted group grows", [&] { el("A")->rect()->size_delta.x = 150; },
       [&] { return std::fabs(layout_rect(*el("Row")).w - (150 + 80 + 100 + 20)) < 1e-3f; }},
      {"a nested group's child grows across the outer group's axis", [&] { el("C1")->rect()->size_delta.y = 70; },
       [&] { return std::fabs(layout_rect(*el("Col")).h - 115) < 1e-3f; }},
      {"a pivot changes", [&] { RectTransform(*el("B")).set_pivot({0, 0}); }, [] { return true; }},
      {"a group child moved by its transform is put back by its group",
       [&] { el("B")->transform().translate({500, 0, 0}); }, [] { return true; }},
  };
  for (const Case& c : cases) {
    c.change();
    t.step(1);
    const std::vector<Laid> written = laid_out(w);
    EXPECT_TRUE(c.holds()) << c.what;
    // Forces a full pass without changing any data, so it must reproduce the positions and
    // rectangles just recorded.
    rect_layout_changed();  // the same frame laid out in full
    layout_all();
    const std::vector<Laid> full = laid_out(w);
    // An assertion rather than an expectation, because the loop below indexes both lists by the
    // same number.
    ASSERT_EQ(written.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) {
      const Laid &a = written[i], &b = full[i];
      EXPECT_TRUE(std::fabs(a.rect.x - b.rect.x) < 1e-3f && std::fabs(a.rect.y - b.rect.y) < 1e-3f &&
                  std::fabs(a.rect.w - b.rect.w) < 1e-3f && std::fabs(a.rect.h - b.rect.h) < 1e-3f &&
                  std::fabs(a.position.x - b.position.x) < 1e-3f && std::fabs(a.position.y - b.position.y) < 1e-3f)
          << c.what << ": " << b.path;
    }
    // An element no write reaches is left as it is.
    EXPECT_EQ(other.change_stamp(), other_stamp) << c.what;
  }
}

// The work is counted in layout steps and not in time, so the result is the same on any machine.
// Ten and 4000 elements must cost the same, both side by side and nested.
TEST(Layout, OneMovingElementCostsTheSameWhateverTheCanvasHolds) {
  struct Case {
    const char* what;
    int count;
    bool chain;  // the others nest one in another (else they are siblings)
  } cases[] = {{"10 siblings", 10, false}, {"4000 siblings", 4000, false},
               {"a chain of 10", 10, true}, {"a chain of 4000", 4000, true}};
  std::vector<uint64_t> per_frame;
  for (const Case& c : cases) {
    TestApp t({.types = {register_ui_test_types, [](Registry& r) { r.add<Sway>(); }}});
    t.add_scene("S", scene_of(overlay("")));
    t.load("S");
    World& w = t.world();
    Object* parent = w.find_by_name("Overlay");
    Object* mover = nullptr;
    for (int i = 0; i < c.count; ++i) {
      Object* o = w.create_object("E", &parent->transform());
      RectData r;
      r.size_delta = {10, 10};
      o->rect() = r;
      // The mover is in the middle. In the chain of 4000 it has 1999 elements below it, and moving
      // it must not cost a step for each of them.
      if (i == c.count / 2) mover = o;
      if (c.chain) parent = o;
    }
    mover->add_component<Sway>();
    // The first frames lay out the new elements, which does depend on their number, so they are
    // left out of the count.
    t.step(2);
    const uint64_t before = layout_steps();
    t.step(10);
    // The average over ten frames, rounded down by the integer division, so a few extra steps in
    // total would not show here.
    per_frame.push_back((layout_steps() - before) / 10);
    EXPECT_LE(per_frame.back(), 2u) << c.what;
  }
  for (uint64_t n : per_frame) EXPECT_EQ(n, per_frame.front());
}
