// Pointer events routed to 2D colliders: winner on overlap, press / release / tap, exclusions.
#include "engine/input/input.h"
#include "engine/physics/physics_fixture.h"

using namespace eng;
using phys::journal;
using phys::Scene2D;
using phys::texts;

namespace {

struct Two {
  Object* a;
  Object* b;
};

// Two tappable boxes at the origin, each with a renderer of the given layer and order.
Two two(Scene2D& s, int layer_a, int order_a, float za, int layer_b, int order_b, float zb) {
  Two t;
  t.a = s.obj("A", {0, 0, za});
  s.box(t.a);
  auto* ra = t.a->add_component<Renderer>();
  ra->set_sorting_layer(layer_a);
  ra->set_sorting_order(order_a);
  s.rec(t.a, "A");
  t.b = s.obj("B", {0, 0, zb});
  s.box(t.b);
  auto* rb = t.b->add_component<Renderer>();
  rb->set_sorting_layer(layer_b);
  rb->set_sorting_order(order_b);
  s.rec(t.b, "B");
  return t;
}

}  // namespace

TEST(ColliderTap, WinnerOnOverlap) {
  struct Case {
    int la, oa;
    float za;
    int lb, ob;
    float zb;
    const char* winner;
  } cases[] = {
      {0, 3, 0, 0, 5, 0, "B"},   // higher order
      {0, 5, 0, 0, 3, 0, "A"},
      {2, 0, 0, 1, 9, 0, "A"},   // sorting layer before order
      {0, 0, -1, 0, 0, 0, "A"},  // nearer the camera
      {0, 0, 0, 0, 0, -1, "B"},
      {0, 0, 0, 0, 0, 0, "B"},   // all equal: the later in hierarchy order
  };
  for (const Case& c : cases) {
    Scene2D s;
    s.camera();
    two(s, c.la, c.oa, c.za, c.lb, c.ob, c.zb);
    s.frames(1);
    s.t->tap_world({0, 0, 0});
    const std::string w = c.winner;
    EXPECT_EQ(texts(), (std::vector<std::string>{w + ".press", w + ".release", w + ".tap"}))
        << c.la << "/" << c.oa << "/" << c.za << " vs " << c.lb << "/" << c.ob << "/" << c.zb;
  }
}

TEST(ColliderTap, RendererInChildrenCountsAndNoRendererLoses) {
  Scene2D s;
  s.camera();
  Object* plain = s.obj("Plain", {0, 0, -5});  // nearest, but without a renderer
  s.box(plain);
  s.rec(plain, "Plain");
  Object* art = s.obj("Art");
  s.box(art);
  s.rec(art, "Art");
  Object* child = s.obj("Sprite", {}, art);
  child->add_component<Renderer>()->set_sorting_order(-100);
  s.frames(1);
  s.t->tap_world({0, 0, 0});
  EXPECT_EQ(texts(), (std::vector<std::string>{"Art.press", "Art.release", "Art.tap"}));
}

TEST(ColliderTap, ReleaseGoesToThePressedObjectTapOnlyOverIt) {
  Scene2D s;
  s.camera();
  Object* a = s.obj("A");
  s.box(a);
  s.rec(a, "A");
  s.frames(1);
  // Press on A, move off, release: press and release, no tap.
  s.t->press_world({0, 0, 0});
  s.frames(1);
  s.t->move_world({3, 0, 0});
  s.frames(1);
  Input::get().queue_up();
  s.frames(1);
  EXPECT_EQ(texts(), (std::vector<std::string>{"A.press", "A.release"}));
  journal().clear();
  // Press and release on A: press, then release and tap in the release frame.
  s.t->press_world({0, 0, 0});
  s.frames(2);
  const int64_t release_frame = Time::frame();
  Input::get().queue_up();
  s.frames(1);
  ASSERT_EQ(texts(), (std::vector<std::string>{"A.press", "A.release", "A.tap"}));
  EXPECT_EQ(journal()[1].frame, release_frame);
  EXPECT_EQ(journal()[2].frame, release_frame);
  // Down and up in one frame: all three in that frame.
  journal().clear();
  Input::get().queue_down(s.t->world_to_screen({0, 0, 0}));
  Input::get().queue_up();
  s.frames(1);
  EXPECT_EQ(texts(), (std::vector<std::string>{"A.press", "A.release", "A.tap"}));
}

TEST(ColliderTap, ExclusionsAndTriggers) {
  Scene2D s;
  s.camera();
  Object* off = s.obj("Off", {-3, 0});
  s.box(off)->set_enabled(false);
  s.rec(off, "Off");
  Object* hidden = s.obj("Hidden", {0, 0});
  s.box(hidden);
  s.rec(hidden, "Hidden");
  hidden->set_active(false);
  Object* trig = s.obj("Trig", {3, 0});
  s.box(trig, {1, 1}, true);
  s.rec(trig, "Trig");
  Object* ignored = s.obj("Ignored", {6, 0});
  ignored->set_layer(project_settings().layer_index("Ignore Raycast"));
  s.box(ignored);
  s.rec(ignored, "Ignored");
  // A component that does not ask for pointer events gets none; a disabled one neither.
  Object* picky = s.obj("Picky", {9, 0});
  s.box(picky);
  s.rec(picky, "Quiet")->pointer = false;
  s.rec(picky, "Disabled")->set_enabled(false);
  s.frames(1);
  for (float x : {-3.0f, 0.0f, 3.0f, 6.0f, 9.0f}) s.t->tap_world({x, 0, 0});
  EXPECT_EQ(texts(), (std::vector<std::string>{"Trig.press", "Trig.release", "Trig.tap"}));
}

TEST(ColliderTap, DeactivatedOrDestroyedBeforeReleaseGetsNothing) {
  for (bool destroy : {false, true}) {
    Scene2D s;
    s.camera();
    Object* a = s.obj("A");
    s.box(a);
    s.rec(a, "A");
    s.frames(1);
    s.t->press_world({0, 0, 0});
    s.frames(1);
    if (destroy) s.w().destroy(a);
    else a->set_active(false);
    s.frames(1);
    Input::get().queue_up();
    s.frames(2);
    EXPECT_EQ(texts(), (std::vector<std::string>{"A.press"})) << destroy;
  }
}

TEST(ColliderTap, HitTesterAndScreenPointProvider) {
  Scene2D s;
  s.camera();
  Object* a = s.obj("A", {2, 1});
  s.box(a);
  s.frames(1);
  Input& in = Input::get();
  ASSERT_TRUE(in.hit_tester);
  EXPECT_EQ(in.hit_tester(s.t->world_to_screen({2, 1, 0})), a);
  EXPECT_EQ(in.hit_tester(s.t->world_to_screen({-2, 1, 0})), nullptr);
  auto p = in.screen_point_of(*a);
  ASSERT_TRUE(p.has_value());
  const Vec2 expect = s.t->world_to_screen({2, 1, 0});
  EXPECT_NEAR(p->x, expect.x, 0.01f);
  EXPECT_NEAR(p->y, expect.y, 0.01f);
  // Moved by a tween-like write: the provider and the tap see the new place at once.
  a->transform().set_position({-4, 0, 0});
  auto q = in.screen_point_of(*a);
  ASSERT_TRUE(q.has_value());
  EXPECT_NEAR(q->x, s.t->world_to_screen({-4, 0, 0}).x, 0.01f);
}
