// The rendering model: conversions, bounds, draw order, masks, lines, particles, materials and
// camera lookup, all headless.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "support/probes.h"
#include "support/test_app.h"

using namespace eng;
using probes::scene_of;

namespace {

// Each component is checked on its own and a difference equal to tol still passes. A tol of 0
// therefore asks for exactly equal values, which the velocity and repeatability checks below use.
void expect_vec(Vec3 got, Vec3 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// The camera stands at z = -10, so a depth of 10 lands on the plane z = 0. Size 5 is half the
// visible height in world units. Ids 1 and 2 are taken, so objects put in the same scene need
// others.
const char* kCamera = R"({"id": 1, "name": "Cam", "tag": "MainCamera", "transform": {"p": [0, 0, -10]},
  "components": [{"id": 2, "type": "Camera", "fields": {"orthographic_size": 5}}]})";

}  // namespace

TEST(Camera, ConversionsAtFullHd) {
  TestApp t;
  t.add_scene("S", scene_of(std::string("[") + kCamera + "]"));
  t.load("S");
  Camera* c = Camera::main();
  ASSERT_NE(c, nullptr);
  // The z of a screen point is the distance in front of the camera, not a world z: -10 + 10 = 0.
  expect_vec(c->screen_to_world({960, 540, 10}), {0, 0, 0});
  // The top right pixel is half the view away from the centre: 5 up and 5 * 1920 / 1080 = 8.8889
  // to the right.
  expect_vec(c->screen_to_world({1920, 1080, 10}), {8.8889f, 5, 0});
  expect_vec(c->world_to_viewport({0, 0, 0}), {0.5f, 0.5f, 10});
  expect_vec(c->viewport_to_world({0, 0, 10}), {-8.8889f, -5, 0});
  // The wider tolerance covers the rounded input. The view has 1080 / 10 = 108 pixels per unit, so
  // the 0.00001 lost in writing 8.8889 already gives about 0.0012 pixels, more than the default
  // 0.001.
  expect_vec(c->world_to_screen({8.8889f, 5, 0}), {1920, 1080, 10}, 0.05f);
  EXPECT_NEAR(c->aspect(), 1.7778f, 1e-4f);
  const Ray r = c->screen_point_to_ray({960, 540, 0});
  expect_vec(r.origin, {0, 0, -10});
  expect_vec(r.direction, {0, 0, 1});

  // An aspect override changes the conversions; the reset gives the screen's back.
  c->set_aspect(1.5f);
  // With an aspect of 1.5 the half width is 5 * 1.5 = 7.5, so x = 7.5 lies on the right edge of
  // the viewport.
  expect_vec(c->world_to_viewport({7.5f, 0, 0}), {1.0f, 0.5f, 10});
  c->reset_aspect();
  EXPECT_NEAR(c->aspect(), 1.7778f, 1e-4f);
  expect_vec(c->world_to_viewport({8.8889f, 0, 0}), {1.0f, 0.5f, 10});
}

TEST(Camera, ScreenFittingSizeFromPixelSize) {
  struct Case { int w, h; float size; };
  for (const Case& k : {Case{1920, 1080, 7.2f}, Case{2048, 1536, 9.6f}, Case{2560, 1600, 8.0f}}) {
    TestAppOptions o;
    o.screen_w = k.w;
    o.screen_h = k.h;
    TestApp t(o);
    t.add_scene("S", scene_of(std::string("[") + kCamera + "]"));
    t.load("S");
    Camera* c = Camera::main();
    // The visible width is 2 * size * w / h, so this formula holds it at 25.6 units on each
    // screen. For 1920x1080: 2560 * 1080 / 1920 / 200 = 7.2.
    c->set_orthographic_size(2560.0f * static_cast<float>(c->pixel_height()) / static_cast<float>(c->pixel_width()) / 200.0f);
    EXPECT_NEAR(c->orthographic_size(), k.size, 1e-4f) << k.w << "x" << k.h;
  }
}

TEST(Camera, MainIsTheTaggedOneAndNullOnceDestroyed) {
  TestApp t;
  t.add_scene("S", scene_of(R"([
    {"id": 1, "name": "Other", "components": [{"id": 2, "type": "Camera", "fields": {"depth": 1}}]},
    {"id": 3, "name": "Main", "tag": "MainCamera", "components": [{"id": 4, "type": "Camera"}]}])"));
  t.load("S");
  Camera* m = Camera::main();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name(), "Main");
  // Drawing order is by depth, whatever the tag.
  auto all = Camera::all_in_draw_order();
  ASSERT_EQ(all.size(), 2u);
  // Other is listed first in the scene but has depth 1, while Main keeps the default depth and
  // still comes first.
  EXPECT_EQ(all[0]->name(), "Main");
  t.world().destroy(m->object());
  // The lookup must give null straight after destroy, before a frame is stepped. Other is still
  // alive here, and an untagged camera is no substitute.
  EXPECT_EQ(Camera::main(), nullptr);
  t.step();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(SpriteRenderer, BoundsFollowTheWorldTransform) {
  TestApp t;
  t.add_resource("Sprites/Two", "sprite", R"({"size": [200, 100]})");
  t.add_scene("S", scene_of(R"([
    {"id": 1, "name": "A", "transform": {"p": [1, 0, 0], "s": [2, 1, 1]},
     "components": [{"id": 2, "type": "SpriteRenderer", "fields": {"sprite": {"asset": "Sprites/Two"}}}]}])"));
  t.load("S");
  auto* r = t.world().find_by_name("A")->get_component<SpriteRenderer>();
  ASSERT_NE(r->sprite, nullptr);
  // 200 pixels make 2 units, the x scale doubles them to 4, and half of that from the centre at x
  // = 1 gives 3.
  EXPECT_NEAR(r->bounds().max.x, 3.0f, 1e-4f);
  r->transform().set_euler_angles({0, 0, 90});
  // After a quarter turn the sprite's height of 1 unit lies along x, so the edge is at 1 + 0.5.
  // The x scale of 2 now stretches the sprite along world y.
  EXPECT_NEAR(r->bounds().max.x, 1.5f, 1e-4f);
  // Sliced and tiled sprites use their authored size.
  r->transform().set_euler_angles({0, 0, 0});
  r->draw_mode = SpriteDrawMode::Sliced;
  r->size = {12, 1};
  // The scale applies to the authored size too: 12 * 2 = 24 wide, half of it is 12, plus the
  // position 1 gives 13.
  EXPECT_NEAR(r->bounds().max.x, 13.0f, 1e-4f);
}

namespace {

// Builds one scene object as JSON. fields and transform are passed without a leading comma, which
// is added here when they are not empty, but extra must bring its own. The component gets id * 10,
// so a caller must keep that number free. Names go in unescaped, and Sprites/Unit must be
// registered before the scene loads.
std::string sprite_obj(int id, const std::string& name, const std::string& fields, const std::string& transform = "",
                       const std::string& extra = "") {
  return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(")" + (transform.empty() ? "" : ", " + transform) +
         extra + R"(, "components": [{"id": )" + std::to_string(id * 10) +
         R"(, "type": "SpriteRenderer", "fields": {"sprite": {"asset": "Sprites/Unit"})" + (fields.empty() ? "" : ", " + fields) +
         "}}]}";
}

// Lists every entry of the draw list in order, whether or not it is marked visible.
std::vector<std::string> names_in_order(const Camera& c) {
  std::vector<std::string> out;
  for (const DrawEntry& e : build_draw_list(c)) out.push_back(e.renderer->name());
  return out;
}

}  // namespace

TEST(DrawList, LayerOrderDistanceAndSortingGroups) {
  TestApp t;
  t.add_resource("Sprites/Unit", "sprite", R"({"size": [100, 100]})");
  const std::string objs = std::string("[") + kCamera + "," +
      sprite_obj(10, "Order5", R"("sorting_order": 5)") + "," +
      sprite_obj(11, "Order3", R"("sorting_order": 3)") + "," +
      sprite_obj(12, "Near", R"("sorting_order": 4)", R"("transform": {"p": [0, 0, 0]})") + "," +
      sprite_obj(13, "Far", R"("sorting_order": 4)", R"("transform": {"p": [0, 0, 5]})") + "," +
      sprite_obj(14, "Back", R"("sorting_layer": "Background", "sorting_order": 100)") + "," +
      sprite_obj(15, "Lone30", R"("sorting_order": 30)") + "," +
      R"({"id": 16, "name": "Group", "components": [{"id": 160, "type": "SortingGroup", "fields": {"sorting_order": 40}}]},)" +
      sprite_obj(17, "Member0", R"("sorting_order": 0)", "", R"(, "parent": 16)") + "," +
      sprite_obj(18, "TieFirst", R"("sorting_order": 50)") + "," + sprite_obj(19, "TieSecond", R"("sorting_order": 50)") + "]";
  t.add_scene("S", scene_of(objs));
  t.load("S");
  // Sorting layers are ordered as in the project settings: Default first.
  // Full ties keep hierarchy order.
  const std::vector<std::string> want{"Order3", "Far", "Near", "Order5", "Lone30", "Member0", "TieFirst", "TieSecond", "Back"};
  // Far and Near share order 4, so distance decides and the farther one (15 against 10 from the
  // camera) is drawn first. Member0 has order 0 itself but takes its place by its group's 40,
  // between Lone30 and the ties at 50.
  EXPECT_EQ(names_in_order(*Camera::main()), want);
  // Orders are read and written at run time.
  t.world().find_by_name("Order3")->get_component<SpriteRenderer>()->set_sorting_order(6);
  // With order 6 the sprite moves behind Far, Near and Order5, which puts it at index 3.
  EXPECT_EQ(names_in_order(*Camera::main())[3], "Order3");
}

TEST(DrawList, MaskInteractionAtAPoint) {
  TestApp t;
  t.add_resource("Sprites/Unit", "sprite", R"({"size": [100, 100]})");
  t.add_resource("Sprites/Window", "sprite", R"({"size": [200, 200]})");
  const std::string objs = std::string("[") + kCamera + "," +
      sprite_obj(10, "Inside", R"("mask_interaction": "VisibleInsideMask")") + "," +
      sprite_obj(11, "Outside", R"("mask_interaction": "VisibleOutsideMask")") + "," +
      sprite_obj(12, "Plain", "") + "," +
      R"({"id": 13, "name": "Mask", "components": [{"id": 130, "type": "SpriteMask", "fields": {"sprite": {"asset": "Sprites/Window"}}}]}])";
  t.add_scene("S", scene_of(objs));
  t.load("S");
  // Builds a fresh list for each call, so changes to the scene show up in the next one. Reading a
  // name that is not in the map yields false, the same as an entry that is not visible.
  auto visible = [&](Vec3 p) {
    std::map<std::string, bool> m;
    for (const DrawEntry& e : build_draw_list(*Camera::main(), p)) m[e.renderer->name()] = e.visible;
    return m;
  };
  // The mask is 2 units wide around the origin, so it covers the first point and not the second.
  // The sprites reach only to 0.5, yet Outside counts as visible at x = 3: the flag reflects the
  // mask at the point, not whether the sprite covers it.
  auto in = visible({0.5f, 0.5f, 0}), out = visible({3, 0, 0});
  EXPECT_TRUE(in["Inside"]);
  EXPECT_FALSE(out["Inside"]);
  EXPECT_FALSE(in["Outside"]);
  EXPECT_TRUE(out["Outside"]);
  EXPECT_TRUE(in["Plain"]);
  EXPECT_TRUE(out["Plain"]);
  // A hidden mask acts on nothing.
  t.world().find_by_name("Mask")->set_active(false);
  // Without an active mask no point is inside one, so the inside-only sprite disappears and the
  // outside-only sprite shows at the point that was masked before.
  EXPECT_FALSE(visible({0.5f, 0.5f, 0})["Inside"]);
  EXPECT_TRUE(visible({0.5f, 0.5f, 0})["Outside"]);
}

TEST(LineRenderer, SimplifyKeepsCornersOnly) {
  std::vector<Vec3> straight, corner;
  for (int i = 0; i <= 10; ++i) straight.push_back({i * 0.1f, i * 0.1f, 0});
  for (int i = 0; i <= 5; ++i) corner.push_back({i * 0.2f, 0, 0});
  // Starts at 1 because the loop before has already added the corner (1, 0). That makes 6 + 5 = 11
  // points.
  for (int i = 1; i <= 5; ++i) corner.push_back({1, i * 0.2f, 0});
  ASSERT_EQ(corner.size(), 11u);
  LineRenderer l;
  l.set_positions(straight);
  l.simplify(0.02f);
  EXPECT_EQ(l.position_count(), 2);
  l.set_positions(corner);
  l.simplify(0.02f);
  // Only the two ends and the corner remain. The assert keeps the read of index 1 below within
  // range.
  ASSERT_EQ(l.position_count(), 3);
  expect_vec(l.get_position(1), {1, 0, 0});
  // A wobble under the tolerance goes, one over it stays.
  l.set_positions({{0, 0, 0}, {0.5f, 0.015f, 0}, {1, 0, 0}});
  l.simplify(0.02f);
  EXPECT_EQ(l.position_count(), 2);
  l.set_positions({{0, 0, 0}, {0.5f, 0.025f, 0}, {1, 0, 0}});
  l.simplify(0.02f);
  // The middle point is 0.025 away from the line between the ends, more than the tolerance of
  // 0.02.
  EXPECT_EQ(l.position_count(), 3);
}

TEST(ParticleSystem, EmitsStopsAndRunsItsStopAction) {
  TestApp t;
  t.add_scene("S", scene_of(R"([{"id": 1, "name": "Fx", "components": [{"id": 2, "type": "ParticleSystem",
    "fields": {"rate_over_time": 10, "start_lifetime": 5, "looping": true, "stop_action": "Deactivate"}}]}])"));
  t.load("S");
  Object* fx = t.world().find_by_name("Fx");
  auto* ps = fx->get_component<ParticleSystem>();
  t.step(60);
  // 60 steps are one second, so a rate of 10 gives about 10 particles, with one of slack for the
  // frame in which an emission falls. None has died yet, as each lives for 5 s.
  EXPECT_NEAR(ps->particle_count(), 10, 1);
  EXPECT_TRUE(ps->is_playing());
  // Velocities written through the live list read back unchanged in the same frame.
  for (auto& p : ps->particles()) p.velocity = {1, 2, 0};
  for (const auto& p : ps->particles()) expect_vec(p.velocity, {1, 2, 0}, 0);
  const int before = ps->particle_count();
  ps->play();  // playing already: continues without a restart
  t.step(1);
  EXPECT_GE(ps->particle_count(), before);
  ps->stop();
  EXPECT_FALSE(ps->is_playing());
  t.step(1);
  const int after_stop = ps->particle_count();
  EXPECT_GT(after_stop, 0);  // live particles finish their lifetimes
  // The youngest particle was emitted before the stop, so a full lifetime of 5 s at 60 frames per
  // second outlasts them all. The stop action switches off the whole object once the system is
  // empty.
  t.step(5 * 60);
  EXPECT_EQ(ps->particle_count(), 0);
  EXPECT_FALSE(fx->active_self());
}

TEST(ParticleSystem, AHugeRateFillsTheSystemAndStopsWithTheRate) {
  TestApp t;
  t.add_scene("S", scene_of(R"([{"id": 1, "name": "Fx", "components": [{"id": 2, "type": "ParticleSystem",
    "fields": {"rate_over_time": 1e30, "max_particles": 50, "start_lifetime": 5, "looping": true}}]}])"));
  t.load("S");
  auto* ps = t.world().find_by_name("Fx")->get_component<ParticleSystem>();
  t.step(1);
  // One frame at this rate owes about 1.7e28 particles, far more than an integer can count, and
  // the limit of 50 has to hold all the same.
  EXPECT_EQ(ps->particle_count(), 50);
  ps->rate_over_time = 0;
  // 0.01 s is shorter than a frame of 1/60 s, so all 50 die in the next step. If the unspent
  // emission were carried over, the freed places would fill up again.
  for (auto& p : ps->particles()) p.remaining_lifetime = 0.01f;
  t.step(2);
  EXPECT_EQ(ps->particle_count(), 0);  // nothing owed from the huge rate
}

TEST(ParticleSystem, WorldSpaceParticlesStayWhereTheyWereEmitted) {
  for (const char* space : {"World", "Local"}) {
    TestApp t;
    t.add_scene("S", scene_of(std::string(R"([{"id": 1, "name": "Fx", "components": [{"id": 2, "type": "ParticleSystem",
      "fields": {"rate_over_time": 0, "start_speed": 0, "shape": "Point", "simulation_space": ")") + space + R"("}}]}])"));
    t.load("S");
    auto* ps = t.world().find_by_name("Fx")->get_component<ParticleSystem>();
    // With a rate of 0 this is the only particle, and with no speed and a point shape it stays at
    // the emitter's origin. Any later change in x comes from moving the emitter.
    ps->emit(1);
    t.step();
    ps->transform().set_position({3, 0, 0});
    t.step();
    const float x = ps->world_position(ps->particles()[0]).x;
    // Moved by 3 after the emission, the emitter takes a local particle along to x = 3 and leaves
    // a world one at 0. The std::string makes this a comparison of text rather than of pointers.
    EXPECT_NEAR(x, std::string(space) == "World" ? 0.0f : 3.0f, 1e-4f) << space;
  }
}

TEST(ParticleSystem, BurstsAndStartColourAndRepeatability) {
  // Runs the whole effect in an app of its own and returns the first particle's velocity, so that
  // runs differ only by their seed. Awake does not start the system, which leaves time to set the
  // colour before the first burst.
  auto run = [](uint64_t seed) {
    TestAppOptions o;
    o.seed = seed;
    TestApp t(o);
    t.add_scene("S", scene_of(R"([{"id": 1, "name": "Fx", "components": [{"id": 2, "type": "ParticleSystem",
      "fields": {"rate_over_time": 0, "play_on_awake": false, "looping": false, "duration": 1, "start_lifetime": 0.5,
                 "shape": "Circle", "radius": 1, "bursts": [{"time": 0, "count": 7}, {"time": 0.25, "count": 3}],
                 "stop_action": "Destroy"}}]}])"));
    t.load("S");
    auto* ps = t.world().find_by_name("Fx")->get_component<ParticleSystem>();
    ps->start_color = Color{1, 0, 0, 1};
    ps->play();
    // The burst at time 0 is emitted within play() itself, before any frame is stepped.
    EXPECT_EQ(ps->particle_count(), 7);
    EXPECT_TRUE(ps->particles()[0].color == Color(1, 0, 0, 1));
    // Copied by value, because the system and its particles are gone by the end of the run.
    const Vec3 first = ps->particles()[0].velocity;
    // 31 frames are about 0.517 s: past the 0.5 s life of the first burst, while the second,
    // emitted at 0.25 s, lives until about 0.75 s.
    t.step(31);
    EXPECT_EQ(ps->particle_count(), 3);  // the first burst died at 0.5 s, the second one lives
    t.step(60);
    EXPECT_EQ(t.world().find_by_name("Fx"), nullptr);  // destroyed when finished
    return first;
  };
  const Vec3 a = run(5), b = run(5), c = run(6);
  // The same seed must give exactly the same velocity, hence the tolerance of 0. Another seed must
  // differ in x or y.
  expect_vec(a, b, 0);
  EXPECT_FALSE(a.x == c.x && a.y == c.y);
}

TEST(Material, OwnCopyAndSharedMaterial) {
  TestApp t;
  t.add_resource("Sprites/Unit", "sprite", R"({"size": [100, 100]})");
  t.add_resource("Materials/Sky", "material", R"({"shader": "Gradient", "colors": {"_color1": [0, 0, 1, 1]}})");
  t.add_scene("S", scene_of("[" + sprite_obj(1, "A", R"("material": {"asset": "Materials/Sky"})") + "," +
                            sprite_obj(2, "B", R"("material": {"asset": "Materials/Sky"})") + "]"));
  t.load("S");
  auto* a = t.world().find_by_name("A")->get_component<SpriteRenderer>();
  auto* b = t.world().find_by_name("B")->get_component<SpriteRenderer>();
  EXPECT_EQ(a->shared_material()->shader, ShaderKind::Gradient);
  EXPECT_TRUE(a->shared_material()->get_color("_color1") == Color(0, 0, 1, 1));
  // material() gives this renderer a copy of its own, which effective_material() then prefers. B
  // still draws with the shared one, whose tint is white as the resource sets no _Color.
  a->material()->set_color("_Color", {1, 0, 0, 0.5f});
  EXPECT_TRUE(a->effective_material().tint() == Color(1, 0, 0, 0.5f));
  EXPECT_TRUE(b->effective_material().tint() == Color::white());
  // Compares pointers: a new copy on each call would lose the colours set through an earlier one.
  EXPECT_EQ(a->material(), a->material());  // made once
  b->shared_material()->set_color("_Color", {0, 1, 0, 1});
  EXPECT_TRUE(b->effective_material().tint() == Color(0, 1, 0, 1));
  EXPECT_TRUE(a->effective_material().tint() == Color(1, 0, 0, 0.5f));  // its own copy
  // These values are not multiples of 1/255 (0.123 * 255 = 31.365), so the exact comparison below
  // would fail if colours were stored in 8 bits per channel.
  const Color c1{0.123f, 0.456f, 0.789f, 0.25f};
  a->material()->set_color("_color1", c1);
  EXPECT_TRUE(a->material()->get_color("_color1") == c1);
}
