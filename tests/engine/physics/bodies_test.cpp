// Bodies: gravity, forces, moves, types, time scale, transform sync, shapes, queries and hinges.
#include <cmath>
#include <functional>

#include <box2d/box2d.h>

#include "physics_fixture.h"

using namespace eng;
using phys::Scene2D;

TEST(Bodies, FreeFallFollowsSemiImplicitEulerAndGravityScaleZeroStays) {
  for (float gs : {1.0f, 0.0f}) {
    Scene2D s;
    Object* o = s.obj("Box");
    s.body(o, BodyType::Dynamic, gs);
    s.box(o);
    s.steps(50);
    const float expect = gs == 1.0f ? -9.81f * 0.02f * 0.02f * 1275.0f : 0.0f;
    EXPECT_NEAR(o->transform().position().y, expect, 5e-4f) << "gravity scale " << gs;
    EXPECT_NEAR(o->get_component<RigidBody>()->position().y, expect, 5e-4f);
  }
}

TEST(Bodies, ALaunchFollowsTheContinuousArcAtEveryStep) {
  for (float gs : {1.0f, 2.0f}) {
    Scene2D s;
    Object* o = s.obj("Ball");
    RigidBody* b = s.body(o, BodyType::Dynamic, gs);
    s.box(o);
    b->set_launch_velocity({3, 10});
    for (int n : {1, 25, 25}) {
      s.steps(n);
      const float t = static_cast<float>(Time::steps()) * 0.02f;
      EXPECT_NEAR(o->transform().position().x, 3 * t, 1e-3f) << gs;
      EXPECT_NEAR(o->transform().position().y, 10 * t - 0.5f * 9.81f * gs * t * t, 1e-3f) << gs << " at " << t;
    }
  }
  // A kinematic body ignores gravity: its launch is the velocity itself.
  Scene2D s;
  RigidBody* k = s.body(s.obj("K"), BodyType::Kinematic, 1);
  k->set_launch_velocity({1, 2});
  EXPECT_NEAR(k->velocity().y, 2.0f, 1e-6f);
}

TEST(Bodies, ForcesActAtTheNextStepAndImpulsesAtOnce) {
  Scene2D s;
  Object* o = s.obj("Box");
  RigidBody* b = s.body(o, BodyType::Dynamic, 0);
  s.box(o);
  b->set_mass(2);
  // An impulse changes the velocity before any step.
  b->add_force({10, 0}, ForceMode::Impulse);
  EXPECT_NEAR(b->velocity().x, 5.0f, 1e-5f);
  b->set_velocity({});
  // A force: nothing until a step runs, then 10 / 2 * 0.02.
  s.steps(1);
  b->add_force({10, 0});
  EXPECT_NEAR(b->velocity().x, 0.0f, 1e-6f);
  s.steps(1);
  EXPECT_NEAR(b->velocity().x, 0.1f, 1e-5f);
  // It acted for one step only.
  s.steps(1);
  EXPECT_NEAR(b->velocity().x, 0.1f, 1e-5f);
  // A force added in a frame without a step waits for the next step.
  b->set_velocity({});
  const int64_t before = Time::steps();
  s.frames(1);
  while (Time::steps() != before + 1) {  // reach a frame right after a step
    s.frames(1);
  }
  // Find a frame that will run no step: at 60 frames/s one frame in six has none.
  int guard = 0;
  while (guard++ < 10) {
    const int64_t st = Time::steps();
    b->add_force({10, 0});
    s.frames(1);
    if (Time::steps() == st) break;  // that frame ran no step: the force is still queued
    b->set_velocity({});
  }
  EXPECT_NEAR(b->velocity().x, 0.0f, 1e-6f);
  s.steps(1);
  EXPECT_NEAR(b->velocity().x, 0.1f, 1e-5f);
}

TEST(Bodies, TorqueAndAngularImpulse) {
  Scene2D s;
  Object* o = s.obj("Box");
  RigidBody* b = s.body(o, BodyType::Dynamic, 0);
  s.box(o);
  b->set_angular_drag(0);
  b->add_torque(1, ForceMode::Impulse);
  EXPECT_GT(b->angular_velocity(), 0.0f);
  const float w0 = b->angular_velocity();
  b->add_torque(1);
  s.steps(1);
  EXPECT_GT(b->angular_velocity(), w0);
}

TEST(Bodies, MovePositionArrivesAndRestoresVelocity) {
  Scene2D s;
  Object* o = s.obj("Box");
  RigidBody* b = s.body(o);
  s.box(o);
  b->set_velocity({3, 0});
  b->move_position({5, 5});  // replaced: the last call before the step wins
  b->move_position({1, 2});
  s.steps(1);
  EXPECT_NEAR(b->position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(b->position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(o->transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(b->velocity().x, 3.0f, 1e-5f);
  EXPECT_NEAR(b->velocity().y, 0.0f, 1e-5f);
}

TEST(Bodies, MovePositionIsStoppedBySolidContacts) {
  Scene2D s;
  Object* wall = s.obj("Wall", {1.5f, 0});
  s.body(wall, BodyType::Static);
  s.box(wall);
  Object* o = s.obj("Box");
  RigidBody* b = s.body(o, BodyType::Dynamic, 0);
  s.box(o);
  s.rec(o, "box");
  b->move_position({3, 0});
  s.steps(1);
  EXPECT_LT(b->position().x, 1.0f);
  EXPECT_EQ(phys::count("box.center Wall"), 1);
}

TEST(Bodies, TimeScaleChangesTheNumberOfStepsAndTypesSwitch) {
  Scene2D s;
  Time::set_time_scale(0.5f);
  const int64_t st = Time::steps();
  s.frames(60);
  EXPECT_EQ(Time::steps() - st, 25);
  Time::set_time_scale(1.0f);

  Object* o = s.obj("Box");
  RigidBody* b = s.body(o);
  s.box(o);
  b->set_velocity({2, 1});
  b->set_body_type(BodyType::Kinematic);
  s.steps(10);
  EXPECT_NEAR(b->velocity().x, 2.0f, 1e-5f);
  EXPECT_NEAR(b->velocity().y, 1.0f, 1e-5f);  // no gravity
  EXPECT_NEAR(o->transform().position().x, 2.0f * 0.2f, 1e-4f);  // kinematic moves are written back
  b->set_body_type(BodyType::Static);
  EXPECT_EQ(b->velocity().x, 0.0f);
  EXPECT_EQ(b->velocity().y, 0.0f);
  b->set_body_type(BodyType::Dynamic);
  EXPECT_NEAR(b->mass(), 1.0f, 1e-6f);
}

TEST(Bodies, MassIsExplicitAndIndependentOfColliderSize) {
  Scene2D s;
  Object* o = s.obj("Big");
  RigidBody* b = s.body(o, BodyType::Dynamic, 0);
  s.box(o, {10, 10});
  s.steps(1);
  b->add_force({1, 0}, ForceMode::Impulse);
  EXPECT_NEAR(b->velocity().x, 1.0f, 1e-5f);  // mass 1 whatever the area
  b->set_mass(4);
  b->set_velocity({});
  b->add_force({1, 0}, ForceMode::Impulse);
  EXPECT_NEAR(b->velocity().x, 0.25f, 1e-5f);
}

TEST(Bodies, TransformSyncRules) {
  Scene2D s;
  // A transform write on a dynamic body teleports it and keeps its velocity.
  Object* d = s.obj("Dyn");
  RigidBody* db = s.body(d, BodyType::Dynamic, 0);
  s.box(d);
  db->set_velocity({1, 0});
  s.steps(1);
  d->transform().set_position({10, 10, 0});
  s.steps(1);
  EXPECT_NEAR(db->position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(db->position().y, 10.0f, 1e-4f);
  EXPECT_NEAR(db->velocity().x, 1.0f, 1e-5f);

  // A dynamic child does not follow its parent; a kinematic child does.
  Object* parent = s.obj("Parent", {-20, 0});
  Object* dc = s.obj("DynChild", {-20, 0}, parent);
  s.body(dc, BodyType::Dynamic, 0);
  s.box(dc);
  Object* kc = s.obj("KinChild", {-20, 5}, parent);
  RigidBody* kb = s.body(kc, BodyType::Kinematic);
  s.box(kc);
  s.steps(1);
  parent->transform().set_position({-30, 0, 0});
  s.steps(1);
  EXPECT_NEAR(dc->transform().position().x, -20.0f, 1e-4f);
  EXPECT_NEAR(kb->position().x, -30.0f, 1e-4f);

  // A non-simulated dynamic body follows its transform and parent.
  Object* nest = s.obj("Nest", {40, 0});
  Object* egg = s.obj("Egg", {40, 1}, nest);
  RigidBody* eb = s.body(egg);
  s.box(egg);
  eb->set_simulated(false);
  s.steps(2);
  nest->transform().set_position({45, 0, 0});
  s.steps(1);
  EXPECT_NEAR(eb->position().x, 45.0f, 1e-4f);
  EXPECT_NEAR(egg->transform().position().y, 1.0f, 1e-4f);  // no gravity while not simulated
  // A query sees a transform write at once, without a step.
  nest->transform().set_position({50, 0, 0});
  EXPECT_TRUE(s.phys().overlap_point({40, 1}).empty());
}

// The write-back after a step is not a write by code, except for the objects under the body: a
// kinematic child of a falling body follows it at the next sync.
TEST(Bodies, AKinematicChildFollowsItsParentsBodyMovedByTheStep) {
  Scene2D s;
  Object* parent = s.obj("Crate", {0, 10});
  s.body(parent);
  s.box(parent);
  Object* child = s.obj("Lid", {0, 11}, parent);
  RigidBody* kb = s.body(child, BodyType::Kinematic);
  s.box(child, {0.5f, 0.5f});
  s.steps(30);
  const float fallen = parent->transform().position().y;
  ASSERT_LT(fallen, 9.5f);
  s.steps(1);  // this step's sync takes the child's body to where the last write-back left it
  EXPECT_NEAR(kb->position().y, fallen + 1, 1e-4f);
}

// With nothing written to any transform, a change the sync reads from elsewhere still reaches
// Box2D (queries run the sync first).
TEST(Bodies, ChangesWithoutATransformWriteReachTheNextSync) {
  struct Case {
    const char* what;
    std::function<void(BoxCollider&)> change;
    Vec2 probe;
    bool hit_before, hit_after;
  };
  const int ignore = project_settings().layer_index("Ignore Raycast");
  const std::vector<Case> cases = {
      {"size", [](BoxCollider& c) { c.set_size({3, 1}); }, {1.2f, 0}, false, true},
      {"offset", [](BoxCollider& c) { c.set_offset({2, 0}); }, {2.2f, 0}, false, true},
      {"layer", [ignore](BoxCollider& c) { c.object()->set_layer(ignore); }, {0, 0}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene2D s;
    Object* o = s.obj("Box");
    s.body(o, BodyType::Static);
    BoxCollider* box = s.box(o);
    s.steps(2);
    EXPECT_EQ(!s.phys().overlap_point(c.probe).empty(), c.hit_before);
    c.change(*box);
    EXPECT_EQ(!s.phys().overlap_point(c.probe).empty(), c.hit_after);
  }
}

TEST(Bodies, ColliderJoinsTheNearestBodyUpTheHierarchy) {
  Scene2D s;
  Object* platform = s.obj("Platform", {0, 0});
  RigidBody* pb = s.body(platform, BodyType::Kinematic);
  s.box(platform, {4, 1});
  Object* pickup = s.obj("Pickup", {1, 1}, platform);
  BoxCollider* pc = s.box(pickup, {0.5f, 0.5f}, true);
  s.steps(1);
  EXPECT_EQ(pc->attached_body(), pb);
  pb->set_velocity({1, 0});
  s.steps(10);
  // The pickup rides on the platform's body.
  EXPECT_NEAR(pc->bounds().center().x, 1.2f, 1e-3f);
  EXPECT_NEAR(pickup->transform().position().x, 1.2f, 1e-3f);
  // Without the body it gets its own static body.
  s.w().destroy(pb);
  s.frames(1);
  s.steps(1);
  EXPECT_EQ(pc->attached_body(), nullptr);
  EXPECT_TRUE(pc->has_fixtures());
  EXPECT_FALSE(s.phys().overlap_point({1.2f, 1}).empty());
}

TEST(Bodies, ShapesFollowScaleAtTheNextSync) {
  Scene2D s;
  Object* o = s.obj("Box");
  o->transform().set_local_scale({2, 3, 1});
  s.box(o);
  s.steps(1);
  EXPECT_FALSE(s.phys().overlap_point({0.9f, 1.4f}).empty());
  EXPECT_TRUE(s.phys().overlap_point({1.1f, 0}).empty());
  o->transform().set_local_scale({1, 1, 1});
  s.steps(1);
  EXPECT_TRUE(s.phys().overlap_point({0.9f, 1.4f}).empty());
  // A negative scale mirrors the offset; a circle takes the larger scale.
  Object* c = s.obj("Circle", {10, 0});
  c->transform().set_local_scale({-2, 1, 1});
  CircleCollider* cc = s.circle(c, 0.5f);
  cc->set_offset({1, 0});
  s.steps(1);
  EXPECT_NEAR(cc->bounds().center().x, 8.0f, 1e-4f);
  EXPECT_NEAR(cc->bounds().size().y, 2.0f, 1e-4f);
}

TEST(Bodies, RaycastRules) {
  Scene2D s;
  Object* g = s.obj("Ground");
  g->set_layer(project_settings().layer_index("Ground"));
  s.body(g, BodyType::Static);
  s.box(g, {10, 1});
  Object* trig = s.obj("Trigger", {20, 0});
  s.box(trig, {1, 1}, true);
  s.steps(1);
  const uint32_t ground = layer_mask({"Ground"});
  struct Case {
    Vec2 origin;
    uint32_t mask;
    bool hit;
    float distance;
  } cases[] = {
      {{0, 1.2f}, ground, false, 0},
      {{0, 0.9f}, ground, true, 0.4f},
      {{0, 0.0f}, ground, true, 0.0f},  // starts inside
      {{0, 0.9f}, ~ground, false, 0},
  };
  for (const Case& c : cases) {
    auto h = s.phys().raycast(c.origin, {0, -1}, 0.5f, c.mask);
    ASSERT_EQ(h.has_value(), c.hit) << c.origin.y;
    if (h) {
      EXPECT_NEAR(h->distance, c.distance, 1e-4f);
      EXPECT_EQ(h->object(), g);
    }
  }
  // Triggers on the Default layer are hit by the default mask; "Ignore Raycast" is not.
  auto h = s.phys().raycast({18, 0}, {1, 0}, 5);
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->object(), trig);
  EXPECT_NEAR(h->distance, 1.5f, 1e-4f);
  trig->set_layer(project_settings().layer_index("Ignore Raycast"));
  EXPECT_FALSE(s.phys().raycast({18, 0}, {1, 0}, 5).has_value());
  // A zero direction is a point test.
  EXPECT_TRUE(s.phys().raycast({0, 0.2f}, {0, 0}, 0).has_value());
  // Disabled colliders and inactive objects are not seen.
  g->get_component<BoxCollider>()->set_enabled(false);
  EXPECT_FALSE(s.phys().raycast({0, 0.9f}, {0, -1}, 0.5f).has_value());
}

TEST(Bodies, RaycastAllMeetsEveryColliderAlongTheRayOnceNearestFirst) {
  // Along y = 0: a box round the origin, then (added out of order) a circle at 8, a trigger box at
  // 5, a box at 2 and a disabled box at 6.5; a box off the line at (3, 3).
  Scene2D s;
  s.box(s.obj("Start"), {1, 1});
  s.circle(s.obj("Circle", {8, 0}), 0.5f);
  s.box(s.obj("Trigger", {5, 0}), {1, 1}, true);
  s.box(s.obj("Near", {2, 0}), {1, 1});
  s.box(s.obj("Off", {6.5f, 0}), {1, 1})->set_enabled(false);
  s.box(s.obj("Above", {3, 3}), {1, 1});
  s.steps(1);
  const auto names = [&](Vec2 origin, Vec2 dir, float distance) {
    std::string out;
    for (const RaycastHit& h : s.phys().raycast_all(origin, dir, distance))
      out += h.object()->name() + "@" + std::to_string(static_cast<int>(std::lround(h.distance * 10))) + " ";
    return out;
  };
  struct Case {
    Vec2 origin, dir;
    float distance;
    const char* hits;  // name@distance in tenths
  } cases[] = {
      {{0, 0}, {1, 0}, 9, "Start@0 Near@15 Trigger@45 Circle@75 "},
      {{0, 0}, {3, 0}, 6, "Start@0 Near@15 Trigger@45 "},  // the direction's length does not count
      {{9, 0}, {-1, 0}, 9, "Circle@5 Trigger@35 Near@65 Start@85 "},
      {{2, 0}, {0, 0}, 5, "Near@0 "},                     // a zero direction is a point test
      {{0, -2}, {0, 1}, 1.4f, ""},  // ends short of the box
      {{0, -2}, {0, 1}, 1.6f, "Start@15 "},
      {{0, 3}, {1, 0}, 20, "Above@25 "},
  };
  for (const Case& c : cases) EXPECT_EQ(names(c.origin, c.dir, c.distance), c.hits) << c.origin.x << "," << c.origin.y;
  // The nearest hit is the one raycast gives, point and normal included.
  auto all = s.phys().raycast_all({9, 0}, {-1, 0}, 9);
  auto one = s.phys().raycast({9, 0}, {-1, 0}, 9);
  ASSERT_TRUE(one.has_value());
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all[0].collider, one->collider);
  EXPECT_NEAR(all[0].point.x, one->point.x, 1e-5f);
  EXPECT_NEAR(all[0].normal.x, one->normal.x, 1e-5f);
}

TEST(Bodies, HingeWithLimitsHoldsAndCanBeDisabledAndReenabled) {
  Scene2D s;
  Object* anchor = s.obj("Anchor", {0, 5});
  s.body(anchor, BodyType::Static);
  Object* arm = s.obj("Arm", {1, 5});
  RigidBody* ab = s.body(arm);
  s.box(arm, {2, 0.2f});
  s.steps(1);
  auto* h = arm->add_component<HingeJoint>();
  h->set_connected_body(anchor->get_component<RigidBody>());
  h->set_anchor({-1, 0});
  h->set_connected_anchor({0, 0});
  h->set_use_limits(true);
  h->set_limits(-30, -20);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 100; ++i) {
    s.steps(1);
    ASSERT_TRUE(h->is_active());
    lo = std::min(lo, h->joint_angle());
    hi = std::max(hi, h->joint_angle());
  }
  EXPECT_GE(lo, -30.5f);
  EXPECT_LE(hi, -19.5f);
  const float y_held = ab->position().y;
  h->set_enabled(false);
  EXPECT_FALSE(h->is_active());
  s.steps(20);
  EXPECT_LT(ab->position().y, y_held - 0.5f);  // falls
  h->set_enabled(true);
  s.steps(1);
  EXPECT_TRUE(h->is_active());
  // Reconnected: the anchors are pulled together again, so it stays near the anchor.
  s.steps(100);
  const Vec2 end = ab->position();
  EXPECT_LT(std::sqrt((end.x - 0) * (end.x - 0) + (end.y - 5) * (end.y - 5)), 1.5f);
}

TEST(Bodies, ConstantForceActsEveryStep) {
  Scene2D s;
  Object* o = s.obj("Rim");
  RigidBody* b = s.body(o, BodyType::Dynamic, 0);
  s.box(o);
  auto* f = o->add_component<ConstantForce>();
  f->force = {0, 10};
  s.steps(10);
  EXPECT_NEAR(b->velocity().y, 10 * 0.02f * 10, 1e-4f);
}

TEST(Bodies, FrozenAxesAndRotation) {
  Scene2D s;
  Object* o = s.obj("Box");
  RigidBody* b = s.body(o);
  s.box(o);
  b->set_freeze_position(false, true);
  b->set_freeze_rotation(true);
  b->set_velocity({1, 0});
  b->add_torque(5, ForceMode::Impulse);
  s.steps(10);
  EXPECT_NEAR(b->position().y, 0.0f, 1e-5f);
  EXPECT_NEAR(b->position().x, 0.2f, 1e-4f);
  EXPECT_NEAR(b->rotation(), 0.0f, 1e-5f);
  b->clear_constraints();
  s.steps(10);
  EXPECT_LT(b->position().y, -0.01f);

  // A frozen axis read from scene data holds from the first step.
  s.t->add_scene("Frozen", R"({"format": 1, "objects": [{"id": 1, "name": "Held", "transform": {"p": [0, 2, 0]},
    "components": [{"id": 2, "type": "RigidBody", "fields": {"freeze_y": true}}, {"id": 3, "type": "BoxCollider"}]}]})");
  ASSERT_TRUE(s.t->load("Frozen").ok);
  s.steps(10);
  EXPECT_NEAR(s.w().find_by_name("Held")->get_component<RigidBody>()->position().y, 2.0f, 1e-5f);
}

TEST(Bodies, SceneDataFields) {
  Scene2D s;
  s.t->add_scene("Data", R"({"format": 1, "objects": [
    {"id": 1, "name": "Crate", "layer": "Ground", "transform": {"p": [0, 2, 0]}, "components": [
      {"id": 2, "type": "RigidBody", "fields": {"body_type": "Kinematic", "mass": 3, "gravity_scale": -1,
        "linear_drag": 0.5, "freeze_rotation": true}},
      {"id": 3, "type": "BoxCollider", "fields": {"size": [2, 1], "offset": [0.5, 0], "is_trigger": true,
        "material": {"friction": 0.1, "bounciness": 0.5}}},
      {"id": 4, "type": "HingeJoint", "enabled": false, "fields": {"anchor": [0.35, 0], "connected_anchor": [0, -0.55],
        "use_limits": true, "lower_angle": -30, "upper_angle": -20}}]},
    {"id": 5, "name": "Path", "components": [
      {"id": 6, "type": "EdgeCollider", "fields": {"points": [[-1, 0], [0, 1], [1, 0]]}},
      {"id": 7, "type": "CapsuleCollider", "fields": {"size": [0.5, 2], "direction": "Vertical"}},
      {"id": 8, "type": "ConstantForce", "fields": {"force": [0, 10], "torque": 20}}]}]})");
  auto rep = s.t->load("Data");
  ASSERT_TRUE(rep.ok);
  EXPECT_EQ(rep.bad_fields, 0);
  Object* crate = s.w().find_by_name("Crate");
  auto* rb = crate->get_component<RigidBody>();
  EXPECT_EQ(rb->body_type(), BodyType::Kinematic);
  EXPECT_EQ(rb->mass(), 3.0f);
  EXPECT_EQ(rb->gravity_scale(), -1.0f);
  EXPECT_TRUE(rb->freeze_rotation());
  auto* bc = crate->get_component<BoxCollider>();
  EXPECT_TRUE(bc->is_trigger());
  EXPECT_EQ(bc->material().bounciness, 0.5f);
  EXPECT_EQ(bc->material().density, 1.0f);
  EXPECT_FALSE(crate->get_component<HingeJoint>()->is_active());
  s.steps(1);
  EXPECT_FALSE(s.phys().overlap_point({1.4f, 2}).empty());  // offset 0.5, half width 1
  EXPECT_TRUE(s.phys().overlap_point({-0.6f, 2}).empty());
  EXPECT_FALSE(s.phys().overlap_point({0, 0.9f}).empty());  // capsule top end cap
  auto hit = s.phys().raycast({0.5f, 3}, {0, -1}, 5, layer_mask({"Default"}));
  ASSERT_TRUE(hit.has_value());  // the capsule (0..1 tall half) or the path edge
  EXPECT_EQ(hit->object()->name(), "Path");
}

TEST(Bodies, LayerMatrixAndLayerChanges) {
  Scene2D s;
  const int player = project_settings().layer_index("Player");
  const int water = project_settings().layer_index("Water");
  project_settings().set_layers_collide(player, water, false);
  Object* a = s.obj("A");
  a->set_layer(player);
  s.body(a, BodyType::Dynamic, 0);
  s.box(a);
  s.rec(a, "a");
  Object* b = s.obj("B", {0.5f, 0});
  b->set_layer(water);
  s.box(b, {1, 1}, true);
  s.steps(2);
  EXPECT_TRUE(phys::journal().empty());
  b->set_layer(0);  // picked up at the next sync
  s.steps(2);
  EXPECT_EQ(phys::count("a.tenter B"), 1);
  project_settings().set_layers_collide(player, water, true);
}

#ifndef NDEBUG
TEST(Bodies, SolidOverlapWithoutDynamicSideIsLoggedOnceInDebugBuilds) {
  Scene2D s;
  Object* k = s.obj("K");
  s.body(k, BodyType::Kinematic);
  s.box(k);
  Object* st = s.obj("S", {0.5f, 0});
  s.body(st, BodyType::Static);
  s.box(st);
  s.steps(5);
  EXPECT_EQ(s.t->log().count("Solid colliders without a dynamic body overlap and are not reported: K and S"), 1);
  // Out of the simulation the kinematic body has nothing to overlap with, and the check passes it by.
  k->get_component<RigidBody>()->set_simulated(false);
  s.steps(5);
  EXPECT_EQ(s.t->log().count("Solid colliders without a dynamic body overlap and are not reported: K and S"), 1);
}
#endif

// The pose written back turns the object by its body's angle, however small the angle and through
// any number of turns either way, and leaves its rotation of unit length.
TEST(Bodies, WriteBackTurnsByTheBodysAngleAtAnySize) {
  struct Case {
    float start, deg_per_s;
    int steps;
  } cases[] = {{0, 0.01f, 1}, {0, 90, 10}, {179.9f, 10, 1}, {-179.9f, -10, 1}, {0, -720, 37}, {30, 1000, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start << " at " << c.deg_per_s << " deg/s for " << c.steps << " steps");
    Scene2D s;
    Object* o = s.obj("Spinner");
    o->transform().set_euler_angles({0, 0, c.start});
    RigidBody* b = s.body(o, BodyType::Dynamic, 0);
    s.box(o);
    b->set_angular_drag(0);
    b->set_angular_velocity(c.deg_per_s);
    s.steps(c.steps);
    const double body = b->b2body()->GetAngle();  // radians, unbounded
    const Vec3 right = o->transform().right();
    EXPECT_NEAR(right.x, std::cos(body), 1e-6);
    EXPECT_NEAR(right.y, std::sin(body), 1e-6);
    const Quat q = o->transform().local_rotation();
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
  }
}

TEST(Bodies, WriteBackKeepsAFlipAboutY) {
  Scene2D s;
  Object* o = s.obj("Flipped");
  o->transform().set_euler_angles({0, 180, 0});
  RigidBody* b = s.body(o, BodyType::Dynamic, 0);
  s.box(o, {2, 1});
  b->set_angular_drag(0);
  b->set_angular_velocity(90);
  s.steps(10);  // 18 degrees counter-clockwise
  const Vec3 right = o->transform().right();
  EXPECT_NEAR(right.x, -std::cos(18 * kDeg2Rad), 1e-3f);  // still mirrored: local x points left
  EXPECT_NEAR(right.y, -std::sin(18 * kDeg2Rad), 1e-3f);
  EXPECT_NEAR(o->transform().forward().z, -1.0f, 1e-3f);
}

// A shape too small of its own is skipped with one warning and named by shape_problem(); a usable
// shape that a zero scale collapses (a pop-in from nothing) logs nothing and is back once it grows,
// and a small one scaled up to a usable size is no fault.
TEST(Bodies, ATooSmallShapeIsNamedAndAZeroScaleOnlyWaitsForItsSize) {
  struct Case {
    const char* what;
    Vec2 size;
    Vec3 scale;
    const char* field;  // "" usable
    bool fixtures;      // at that scale
  } cases[] = {{"a sliver", {0.001f, 2}, {1, 1, 1}, "size", false},
               {"usable, scaled to nothing", {1, 1}, {0, 0, 0}, "", false},
               {"usable, flattened", {1, 1}, {1, 0.0001f, 1}, "", false},
               {"a sliver, scaled up", {0.001f, 2}, {100, 1, 1}, "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene2D s;
    Object* o = s.obj("Box");
    o->transform().set_local_scale(c.scale);
    BoxCollider* b = s.box(o, c.size);
    s.steps(1);
    EXPECT_EQ(s.t->log().contains("Collider shape too small, skipped"), *c.field != 0);
    EXPECT_EQ(b->shape_problem().field, c.field);
    EXPECT_EQ(b->has_fixtures(), c.fixtures);
    if (*c.field != 0 || c.fixtures) continue;
    o->transform().set_local_scale({1, 1, 1});
    s.steps(1);
    EXPECT_TRUE(b->has_fixtures());
    EXPECT_FALSE(s.phys().overlap_point({0.4f, 0.4f}).empty());
  }
  Scene2D s;
  EXPECT_EQ(s.circle(s.obj("Dot"), 0.0f)->shape_problem().field, "radius");
}
